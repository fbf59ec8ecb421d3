#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/game_object.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

// The real mixer on SDL's dummy device: its audio thread consumes samples in real time, so these
// tests only look at states that do not depend on how far it has got.
class MixerBackendTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    EngineTest::SetUp();
    ASSERT_TRUE(AudioSystem::UseBackend("mixer"));
  }
  void TearDown() override {
    EngineTest::TearDown();
    AudioClip::UnloadAll();
  }
  AudioSource* Source(AudioClip* clip, bool loop) {
    auto* source = GameObject::Create("speaker")->AddComponent<AudioSource>();
    source->clip = clip;
    source->loop = loop;
    return source;
  }
  static AudioClip* Clip(const char* name, double seconds) {
    std::vector<float> samples(static_cast<size_t>(seconds * 8000), 0.1f);
    return AudioClip::Create(name, PcmFromFloats(samples, 8000));
  }
};

TEST_F(MixerBackendTest, PlaysPausesAndStopsOnTheDevice) {
  EXPECT_EQ(AudioSystem::backendName(), "mixer");
  AudioSource* source = Source(Clip("hum", 0.5), /*loop=*/true);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  AudioListener::SetPause(true);
  Frames(2);
  EXPECT_TRUE(source->isPlaying()) << "paused still counts as playing";
  AudioListener::SetPause(false);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(AudioSystem::Voices().empty());
}

TEST_F(MixerBackendTest, ManyVoicesGrowTheChannelsAndStopCleanly) {
  // More voices than the mixer starts with, while short ones finish on the audio thread.
  AudioClip* hum = Clip("hum", 0.5);
  AudioClip* blip = Clip("blip", 0.001);
  std::vector<AudioSource*> sources;
  for (int i = 0; i < 48; ++i) {
    sources.push_back(Source(hum, /*loop=*/true));
    sources.back()->Play();
    sources.back()->PlayOneShot(blip);
  }
  for (AudioSource* s : sources) EXPECT_TRUE(s->isPlaying());
  Frames(3);
  AudioSystem::StopAll();
  for (AudioSource* s : sources) EXPECT_FALSE(s->isPlaying());
}

TEST_F(MixerBackendTest, AnUnknownBackendFallsBackToSilence) {
  LogCapture log;
  EXPECT_FALSE(AudioSystem::UseBackend("speakers"));
  EXPECT_EQ(AudioSystem::backendName(), "null");
  EXPECT_EQ(log.Count(LogType::Warning, "speakers"), 1);
}

}  // namespace
}  // namespace tf
