/*
 * Checks how sources, clips and the audio system work together without a sound device. A source
 * starts voices from its clip, engine frames move them on, and the tests read the result from the
 * source or from the list in AudioSystem::Voices(). Clip lengths and run times are chosen so that
 * the expected position can be worked out by hand. Clips, listener settings and content paths are
 * shared static state, which is why the fixtures save, replace and restore some of it. The second
 * fixture writes real WAV files to test loading and content building.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/engine/application.h"
#include "platform/engine/content_loader.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/time.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

// A clip of `seconds` at 1 kHz: short clips are cheap and their lengths exact.
AudioClip* MakeClip(const std::string& name, double seconds) {
  // The sample count is seconds times the rate: 0.5 gives 500 samples, which at 1000 a second last
  // exactly half a second.
  std::vector<float> samples(static_cast<size_t>(seconds * 1000), 0.25f);
  return AudioClip::Create(name, PcmFromFloats(samples, 1000));
}

class AudioSourceTest : public testing::EngineTest {
 protected:
  void TearDown() override {
    EngineTest::TearDown();
    // A source holds a plain pointer to its clip, so the clips are unloaded only after the base
    // class has done its own teardown.
    AudioClip::UnloadAll();
    AudioClip::SetGeneratedContentPath(savedGenerated_);
  }
  AudioSource* MakeSource(AudioClip* clip, bool loop = false) {
    // The name is part of a check: the disabled-source test looks for it in the warning text.
    GameObject* object = GameObject::Create("speaker");
    auto* source = object->AddComponent<AudioSource>();
    source->clip = clip;
    source->loop = loop;
    return source;
  }
  // Read while the fixture is being constructed, so before any SetUp or test body replaces the
  // path; TearDown puts it back.
  std::filesystem::path savedGenerated_ = AudioClip::generatedContentPath();
};

TEST_F(AudioSourceTest, ASoundPathOutsideTheContentFolderIsRefused) {
  // A real sound, copied both inside and outside the folder. Since the copies are identical, a
  // refusal can only come from where the file lies.
  const std::filesystem::path pop = AudioClip::generatedContentPath() / "sounds" / "pop.wav";
  ASSERT_TRUE(std::filesystem::exists(pop));
  const std::filesystem::path root = TempDir(), content = root / "content";
  std::filesystem::create_directories(content / "sounds");
  std::filesystem::copy_file(pop, content / "sounds" / "inside.wav");
  std::filesystem::copy_file(pop, root / "outside.wav");
  const std::filesystem::path savedContent = Application::contentPath();
  Application::SetContentPath(content);
  AudioClip::SetGeneratedContentPath({});
  EXPECT_NE(AudioClip::Load("sounds/inside.wav"), nullptr);
  // Two ways out of the folder are tried, climbing with ".." and naming an absolute path. Both
  // point to a file that exists.
  EXPECT_EQ(AudioClip::Load("../outside.wav"), nullptr);
  EXPECT_EQ(AudioClip::Load((root / "outside.wav").string()), nullptr);
  // The checks above are EXPECTs, which go on after a failure, so the path is restored even when
  // one of them fails.
  Application::SetContentPath(savedContent);
}

TEST_F(AudioSourceTest, HeadlessRunsUseTheNullBackend) { EXPECT_EQ(AudioSystem::backendName(), "null"); }

TEST_F(AudioSourceTest, PlayingLastsAsLongAsTheClipOnTheEngineClock) {
  AudioSource* source = MakeSource(MakeClip("half", 0.5));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // 15 frames of 1/60 s are 0.25 s, half the clip. The next 14 bring it to about 0.483 s, still
  // short of the end.
  Frames(15);
  EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
  Frames(14);
  EXPECT_TRUE(source->isPlaying());
  Frames(1);  // 30 frames of 1/60 s: exactly the clip's length
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  EXPECT_TRUE(AudioSystem::Voices().empty());
}

TEST_F(AudioSourceTest, LoopingPlaysOnUntilStopped) {
  AudioSource* source = MakeSource(MakeClip("loop", 0.2), /*loop=*/true);
  source->Play();
  RunFor(1.05);
  EXPECT_TRUE(source->isPlaying());
  // 1.05 s is five full rounds of 0.2 s plus 0.05 s, so the time is the position within the
  // current round, not the total played.
  EXPECT_NEAR(source->time(), 0.05f, 1e-3f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PlayAgainRestartsTheClip) {
  AudioSource* source = MakeSource(MakeClip("half", 0.5));
  source->Play();
  RunFor(0.4);
  source->Play();
  // In all 0.8 s have passed, more than the clip's 0.5 s. It still plays only because the second
  // Play went back to the start, which puts it at 0.4 s. The single voice shows that the old one
  // was replaced, not joined.
  RunFor(0.4);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(AudioSystem::Voices().size(), 1u);
}

TEST_F(AudioSourceTest, GlobalPauseFreezesSoundsButTimeScaleDoesNot) {
  AudioSource* source = MakeSource(MakeClip("half", 0.5));
  source->Play();
  RunFor(0.2);
  AudioListener::SetPause(true);
  // Far longer than the 0.3 s the clip has left, so it would have ended had the pause not held it.
  RunFor(2.0);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.2f, 1e-4f);

  // Started while paused: waits for the resume too.
  AudioSource* late = MakeSource(MakeClip("late", 0.1));
  late->Play();
  RunFor(1.0);
  EXPECT_TRUE(late->isPlaying());

  AudioListener::SetPause(false);
  Time::SetTimeScale(0);  // a paused game still hears its sounds end
  // Just enough for the 0.3 s left of the first clip and more than the 0.1 s of the late one. With
  // the time scale at 0 both still end, so voices run on unscaled time.
  RunFor(0.3);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_FALSE(late->isPlaying());
}

TEST_F(AudioSourceTest, VolumesCombineSourceOneShotMasterAndMute) {
  AudioSource* source = MakeSource(MakeClip("long", 5), /*loop=*/true);
  source->volume = 0.5f;
  source->Play();
  source->PlayOneShot(MakeClip("shot", 5), 0.5f);
  AudioListener::SetVolume(0.8f);
  auto volumes = [] {
    std::vector<float> out;
    for (const VoiceInfo& v : AudioSystem::Voices()) out.push_back(v.volume);
    return out;
  };
  ASSERT_EQ(volumes().size(), 2u);
  // Source volume times master: 0.5 * 0.8 = 0.4. The one-shot adds its own factor: 0.5 * 0.5 * 0.8
  // = 0.2. No frame has run since SetVolume, so the master volume must reach playing voices at
  // once.
  EXPECT_FLOAT_EQ(volumes()[0], 0.4f);
  EXPECT_FLOAT_EQ(volumes()[1], 0.2f);

  source->mute = true;
  // Mute is a plain field, so a frame is run before the voices are expected to show it. It
  // silences the one-shot as well as the clip.
  Frames(1);
  EXPECT_EQ(volumes(), (std::vector<float>{0.0f, 0.0f}));

  source->mute = false;
  AudioListener::SetVolume(7);  // clamped
  EXPECT_FLOAT_EQ(AudioListener::volume(), 1.0f);
  AudioListener::SetVolume(0);
  EXPECT_EQ(volumes(), (std::vector<float>{0.0f, 0.0f}));
  EXPECT_TRUE(source->isPlaying()) << "master volume 0 silences, it does not stop";
}

TEST_F(AudioSourceTest, ListenerSettingsSurviveSceneLoadsAndResetWithTheEngine) {
  AudioListener::SetVolume(0);
  AudioListener::SetPause(true);
  ASSERT_TRUE(SceneManager::LoadSceneNow("Empty"));
  Frames(1);
  EXPECT_EQ(AudioListener::volume(), 0.0f);
  // Initialising the engine again is what brings back full volume and no pause; the scene load
  // above must not.
  Engine::Initialize({});
  EXPECT_EQ(AudioListener::volume(), 1.0f);
  EXPECT_FALSE(AudioListener::pause());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndDoNotCountAsThePlayingClip) {
  AudioSource* source = MakeSource(MakeClip("long", 1.0));
  AudioClip* shot = MakeClip("shot", 0.1);
  source->PlayOneShot(shot);
  source->PlayOneShot(shot);
  // Two voices are sounding, yet isPlaying speaks only for the clip started with Play.
  EXPECT_FALSE(source->isPlaying());
  source->Play();
  // Two overlapping one-shots of the same clip plus the main clip. After 0.2 s both 0.1 s shots
  // are over and only the 1 s clip remains.
  ASSERT_EQ(AudioSystem::Voices().size(), 3u);
  RunFor(0.2);
  ASSERT_EQ(AudioSystem::Voices().size(), 1u);
  EXPECT_EQ(AudioSystem::Voices()[0].clip, "long");
  source->PlayOneShot(shot);
  source->Stop();
  EXPECT_TRUE(AudioSystem::Voices().empty()) << "Stop ends the one-shots too";
}

TEST_F(AudioSourceTest, DisablingDeactivatingOrDestroyingStopsTheSource) {
  struct Case {
    const char* what;
    void (*end)(AudioSource&);
  } cases[] = {
      {"disable", [](AudioSource& s) { s.SetEnabled(false); }},
      {"deactivate", [](AudioSource& s) { s.gameObject().SetActive(false); }},
      {"destroy", [](AudioSource& s) { Destroy(&s.gameObject()); }},
  };
  AudioClip* clip = MakeClip("long", 2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each row needs its own source, as the one before was left disabled, inactive or destroyed.
    // The clip can be shared.
    AudioSource* source = MakeSource(clip);
    source->Play();
    // A one-shot runs beside the main clip, so the empty list below proves that ending the source
    // stops both kinds of voice.
    source->PlayOneShot(clip);
    c.end(*source);
    Frames(1);
    EXPECT_TRUE(AudioSystem::Voices().empty());
  }
}

TEST_F(AudioSourceTest, ADisabledSourceRefusesToPlayWithAWarning) {
  AudioSource* source = MakeSource(MakeClip("long", 2));
  source->SetEnabled(false);
  LogCapture log;
  source->Play();
  source->PlayOneShot(source->clip);
  // One warning for Play and one for PlayOneShot.
  EXPECT_EQ(log.Count(LogType::Warning, "speaker"), 2);
  EXPECT_TRUE(AudioSystem::Voices().empty());
}

class AudioContentTest : public AudioSourceTest {
 protected:
  void SetUp() override {
    AudioSourceTest::SetUp();
    // The generated-content folder stands in for the build's synthesised sounds.
    root_ = TempDir();
    std::filesystem::create_directories(root_ / "sounds");
    // 441 samples at 44100 a second last 0.01 s, less than one frame of 1/60 s, so a single frame
    // is enough to finish the sound.
    std::vector<float> samples(441, 0.5f);
    auto wav = EncodeWav(PcmFromFloats(samples, 44100));
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before anything loads it.
    std::ofstream(root_ / "sounds/tick.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    std::ofstream(root_ / "sounds/broken.wav") << "RIFF....WAVEjunk";
    // Needs no restoring here: the inherited TearDown puts the saved path back.
    AudioClip::SetGeneratedContentPath(root_);
  }
  BuildResult Build(const nlohmann::json& source) {
    // Wraps one component in the smallest document the loader is given here. The extra braces
    // around the object and around the source turn each into an array of one element.
    nlohmann::json doc = {{"objects", {{{"id", "a"}, {"name", "Speaker"}, {"components", {source}}}}}};
    return ContentLoader::Build(doc, "test.json", SceneManager::GetActiveScene());
  }
  std::filesystem::path root_;
};

TEST_F(AudioContentTest, ContentNamesClipsByPathAndPlaysOnAwake) {
  BuildResult result = Build({{"type", "AudioSource"}, {"clip", "sounds/tick.wav"}, {"volume", 0.5}});
  ASSERT_TRUE(result.ok());
  auto* source = result.roots.at(0)->GetComponent<AudioSource>();
  ASSERT_NE(source->clip, nullptr);
  // Compares pointers: loading the same path again must return the very clip the source already
  // holds.
  EXPECT_EQ(source->clip, AudioClip::Load("sounds/tick.wav")) << "clips are shared";
  EXPECT_EQ(source->clip->name(), "tick");
  EXPECT_NEAR(source->clip->length(), 0.01f, 1e-6f);
  EXPECT_TRUE(source->isPlaying()) << "playOnAwake defaults to true";
  Frames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioContentTest, MissingOrBrokenSoundsAreContentErrors) {
  for (const char* path : {"sounds/nothing.wav", "sounds/broken.wav"}) {
    SCOPED_TRACE(path);
    LogCapture log;
    BuildResult result = Build({{"type", "AudioSource"}, {"clip", path}});
    // A bad sound gives exactly one error, which names both the document and the sound's path, and
    // no object is built at all.
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_NE(result.errors[0].find("test.json"), std::string::npos);
    EXPECT_NE(result.errors[0].find(path), std::string::npos);
    EXPECT_TRUE(result.roots.empty());
  }
}

TEST_F(AudioContentTest, AFileClipsSamplesAreReadWhenFirstAskedFor) {
  std::vector<float> ramp{-1.0f, -0.5f, 0.0f, 0.5f, 1.0f, 0.25f};
  auto wav = EncodeWav(PcmFromFloats(ramp, 8000, 2));
  std::ofstream(root_ / "sounds/ramp.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
  // Starts with the same bytes as ramp.wav and is overwritten further down.
  std::ofstream(root_ / "sounds/shrinks.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));

  AudioClip* ramped = AudioClip::Load("sounds/ramp.wav");
  AudioClip* shrinks = AudioClip::Load("sounds/shrinks.wav");
  ASSERT_NE(ramped, nullptr);
  ASSERT_NE(shrinks, nullptr);
  // Six values in two channels make 3 samples: the count is per channel.
  EXPECT_EQ(ramped->samples(), 3u);
  EXPECT_EQ(ramped->channels(), 2);
  EXPECT_EQ(ramped->frequency(), 8000);
  EXPECT_EQ(ramped->pcm().samples, PcmFromFloats(ramp, 8000, 2).samples);

  // Replaced after loading by a shorter sound: the clip keeps the length it was measured at and
  // plays silence rather than samples that do not match it.
  auto shorter = EncodeWav(PcmFromFloats(std::vector<float>{0.5f, 0.5f}, 8000, 2));
  // Must come before the first call to pcm() on this clip, since that call is what reads the
  // samples. The new file has 1 sample per channel where 3 were measured.
  std::ofstream(root_ / "sounds/shrinks.wav", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(shorter.data()), static_cast<std::streamsize>(shorter.size()));
  LogCapture log;
  EXPECT_TRUE(shrinks->pcm().samples.empty());
  // Asked for a second time so that the count below can show the error is not repeated.
  EXPECT_TRUE(shrinks->pcm().samples.empty());
  EXPECT_EQ(log.Count(LogType::Error, "shrinks"), 1) << "reported once, not on every read";
  EXPECT_EQ(shrinks->samples(), 3u);
}

TEST_F(AudioContentTest, TheContentFolderComesBeforeTheGeneratedOne) {
  std::filesystem::path content = root_ / "content";
  std::filesystem::create_directories(content / "sounds");
  // The broken file is put under the good file's name. Resolve still picks it, so it goes by which
  // folder has the path and does not look into the file.
  std::filesystem::copy_file(root_ / "sounds/broken.wav", content / "sounds/tick.wav");
  Application::SetContentPath(content);
  EXPECT_EQ(AudioClip::Resolve("sounds/tick.wav"), content / "sounds/tick.wav");
  EXPECT_EQ(AudioClip::Resolve("sounds/broken.wav"), root_ / "sounds/broken.wav");
  // A path found in neither folder resolves to an empty one.
  EXPECT_TRUE(AudioClip::Resolve("sounds/none.wav").empty());
}

// With no voice the audio system follows no pause; the first voice after a silence must start
// under the pause as it stands then, whatever changed meanwhile.
TEST_F(AudioSourceTest, ASoundStartedAfterASilenceFollowsThePauseAsItStandsThen) {
  RunFor(0.2);
  // The pause arrives while no voice exists, so the sound started later has to learn of it when it
  // starts.
  Application::NotifyPause(true);
  RunFor(0.2);
  AudioSource* covered = MakeSource(MakeClip("covered", 0.1));
  covered->Play();
  // Ten times the clip's length, so only the pause can keep it from ending. After the resume, 0.3
  // s is ample for its 0.1 s.
  RunFor(1.0);
  EXPECT_TRUE(covered->isPlaying()) << "a sound started while the game is paused must wait for the resume";
  Application::NotifyPause(false);
  RunFor(0.3);
  EXPECT_FALSE(covered->isPlaying());

  // Paused and resumed again within a silence: the next sound plays at once.
  Application::NotifyPause(true);
  RunFor(0.2);
  Application::NotifyPause(false);
  RunFor(0.2);
  AudioSource* after = MakeSource(MakeClip("after", 0.1));
  after->Play();
  RunFor(0.3);
  // Had the pause from the silence stuck, this 0.1 s sound would still be waiting after 0.3 s.
  EXPECT_FALSE(after->isPlaying());
}

}  // namespace
}  // namespace tf
