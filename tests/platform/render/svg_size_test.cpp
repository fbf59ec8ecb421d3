// The declared size of a sprite is read without rasterising it, so that one declaring a huge
// canvas is refused before it can exhaust memory.

#include "platform/render/svg_size.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/engine/application.h"
#include "platform/render/texture.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

TEST(SvgSizeTest, ReadsTheRootElementsDeclaredSize) {
  // Plain or px lengths in width and height win, in either quote style. Percentages give no size
  // of their own, so the last two viewBox numbers are taken, split by spaces or commas:
  // "0,0,10,20" gives 10 by 20. The stroke-width cases check that it is not mistaken for width,
  // and a root other than svg has no size.
  const struct {
    const char* svg;
    std::optional<Vector2> size;
  } cases[] = {
      {R"(<svg xmlns="http://www.w3.org/2000/svg" width="240" height="280" viewBox="0 0 240 280">)", Vector2{240, 280}},
      {R"(<?xml version="1.0"?><svg width='12px' height='8px'>)", Vector2{12, 8}},
      {R"(<svg viewBox="0 0 64 32" stroke-width="6">)", Vector2{64, 32}},
      {R"(<svg width="100%" height="100%" viewBox="0,0,10,20">)", Vector2{10, 20}},
      {R"(<svg stroke-width="6" width="16000" height="16000">)", Vector2{16000, 16000}},
      {R"(<svg>)", std::nullopt},
      {R"(<rect width="3" height="4"/>)", std::nullopt},
  };
  for (const auto& c : cases) {
    auto size = SvgDeclaredSize(c.svg);
    ASSERT_EQ(size.has_value(), c.size.has_value()) << c.svg;
    if (size) {
      EXPECT_EQ(*size, *c.size) << c.svg;
    }
  }
}

class SvgLimitTest : public testing::EngineTest {
 protected:
  void TearDown() override {
    Application::SetContentPath(saved_);
    EngineTest::TearDown();
  }
  // Initialised when the fixture is constructed, so it holds the path from before the test body
  // changes it.
  std::filesystem::path saved_ = Application::contentPath();
};

TEST_F(SvgLimitTest, ASpriteDeclaringAHugeCanvasIsRefusedWithOneLine) {
  const std::filesystem::path content = TempDir();
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before Load reads it.
  std::ofstream(content / "huge.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="16000" height="16000"><rect width="10" height="10"/></svg>)";
  std::ofstream(content / "small.svg") << R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="10" height="10"/></svg>)";
  Application::SetContentPath(content);
  LogCapture log;
  EXPECT_EQ(Texture::Load("huge.svg"), nullptr);
  EXPECT_EQ(log.Count(LogType::Error, "at most 4096 on a side"), 1);
  // Loading a modest file from the same folder shows that the refusal came from the declared size,
  // not from the path.
  Texture* small = Texture::Load("small.svg");
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->size(), (Vector2{40, 20}));
}

}  // namespace
}  // namespace tf
