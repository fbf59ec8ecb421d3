#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/audio/mixer_library.h"

namespace tf {
namespace {

// Headless runs must not carry the mixer and the codec libraries it brings. The check runs in a
// fresh process (a re-run of this test alone), where nothing else can have opened the mixer yet.
TEST(MixerLibraryTest, IsMappedOnlyOnceTheMixerIsLoaded) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        const bool mappedBefore = MixerLibrary::IsLoaded();
        std::string error;
        const MixerLibrary* mix = MixerLibrary::Load(error);
        const bool usable = mix && mix->OpenAudio && mix->PlayChannel && error.empty();
        std::exit((mappedBefore ? 1 : 0) | (usable && MixerLibrary::IsLoaded() ? 0 : 2));
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tf
