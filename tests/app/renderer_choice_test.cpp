/*
 * Fills a temporary folder with device names and checks what HasGpu says about it, so the result
 * does not depend on the machine running the test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/renderer_choice.h"

namespace tf {
namespace {

TEST(RendererChoiceTest, OnlyARenderNodeOrTheNvidiaDriverCountsAsAGpu) {
  struct Case {
    const char* what;
    std::vector<std::string> devices;
    bool gpu;
  };
  const Case cases[] = {
      {"no /dev/dri at all (a container, a virtual machine)", {}, false},
      {"a display-only card without a render node", {"dri/card0"}, false},
      {"a DRM render node", {"dri/card0", "dri/renderD128"}, true},
      {"a second GPU's render node", {"dri/by-path", "dri/renderD129"}, true},
      {"the NVIDIA driver without DRM", {"nvidiactl", "nvidia0"}, true},
  };
  for (const Case& c : cases) {
    const auto dev = std::filesystem::path(::testing::TempDir()) / "renderer_choice_dev";
    // Cleared before each case, because a render node left by an earlier one would turn an
    // expected false into true.
    std::filesystem::remove_all(dev);
    std::filesystem::create_directories(dev);
    for (const std::string& device : c.devices) {
      std::filesystem::create_directories((dev / device).parent_path());
      // These are ordinary one-byte files, so the expected answers can rest on names but not on
      // device types.
      std::ofstream(dev / device).put('\0');
    }
    EXPECT_EQ(HasGpu(dev), c.gpu) << c.what;
    std::filesystem::remove_all(dev);
  }
}

}  // namespace
}  // namespace tf
