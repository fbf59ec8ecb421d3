#include "platform/render/overlays.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

// Passes are process-wide; each test removes the ones it added.
class OverlaysTest : public testing::EngineTest {
 protected:
  void TearDown() override {
    for (std::uint64_t id : ids) Overlays::Remove(id);
    EngineTest::TearDown();
  }
  std::uint64_t Add(std::string name, int order, std::function<void()> also = {}, bool painter = false) {
    auto pass = [this, name, also] {
      ran.push_back(name);
      if (also) also();
    };
    const std::uint64_t id = painter ? Overlays::AddPainter(pass, order) : Overlays::Add(pass, order);
    ids.push_back(id);
    return id;
  }
  std::vector<std::string> Run(bool targetOpen = true) {
    ran.clear();
    Overlays::RunAll(targetOpen);
    return ran;
  }
  std::vector<std::uint64_t> ids;
  std::vector<std::string> ran;
};

// Painters only draw, so a frame with no target open skips them; the other passes keep logic
// and run on every frame.
TEST_F(OverlaysTest, PassesRunByOrderEqualOrdersAsAddedAndPaintersOnlyWithATarget) {
  Add("toast", Overlays::ToastOrder);
  Add("ad", 500, {}, true);
  Add("canvas", Overlays::CanvasOrder);
  Add("strip", 500);
  Add("review", 500, {}, true);
  Add("gui", Overlays::GuiOrder);
  Add("backdrop", Overlays::CanvasOrder - 1, {}, true);
  const std::vector<std::string> all{"backdrop", "canvas", "gui", "ad", "strip", "review", "toast"};
  EXPECT_EQ(Run(true), all);
  EXPECT_EQ(Run(false), (std::vector<std::string>{"canvas", "gui", "strip", "toast"}));
  EXPECT_EQ(Run(true), all);
}

// A pass may change the list while the passes run: what it removes stops at once, itself and
// passes further on included; what it adds takes its place from the next frame on.
TEST_F(OverlaysTest, PassesAddedOrRemovedByARunningPass) {
  std::uint64_t later = 0, self = 0;
  bool changed = false;
  Add("first", 0);
  std::uint64_t laterPainter = 0;
  self = Add("changer", 1, [&] {
    if (changed) return;
    changed = true;
    Overlays::Remove(self);
    Overlays::Remove(later);
    Overlays::Remove(laterPainter);
    Add("before", -1);
    Add("after", 5);
    Add("painted after", 5, {}, true);
  });
  later = Add("later", 2);
  laterPainter = Add("later painter", 2, {}, true);
  Add("last", 3);
  EXPECT_EQ(Run(), (std::vector<std::string>{"first", "changer", "last"}));
  EXPECT_EQ(Run(), (std::vector<std::string>{"before", "first", "last", "after", "painted after"}));
}

TEST_F(OverlaysTest, APassThatThrowsIsLoggedAndTheOthersStillRun) {
  Add("thrower", 0, [] { throw std::runtime_error("broken pass"); });
  Add("next", 1);
  EXPECT_EQ(Run(), (std::vector<std::string>{"thrower", "next"}));
  EXPECT_EQ(Run(), (std::vector<std::string>{"thrower", "next"}));
}

TEST_F(OverlaysTest, RemovingAnUnknownOrRemovedIdChangesNothing) {
  const std::uint64_t id = Add("only", 0);
  Overlays::Remove(id + 1000);
  EXPECT_EQ(Run(), std::vector<std::string>{"only"});
  Overlays::Remove(id);
  Overlays::Remove(id);
  EXPECT_TRUE(Run().empty());
}

}  // namespace
}  // namespace tf
