#include "platform/render/animation.h"

#include <cmath>
#include <functional>

#include "platform/engine/lifecycle.h"
#include "platform/engine/resources.h"
#include "platform/engine/scriptable_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/render/animator.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

// Counts the clip's "Opened" events.
class BoxLid : public Behaviour {
 public:
  void Opened() { ++opened; }
  int opened = 0;
};
TF_REGISTER(BoxLid, "TestBoxLid") { type.Base<Behaviour>().Operation("Opened", &BoxLid::Opened); }

class AnimationTest : public testing::EngineTest {
 protected:
  // A box with a lid child, the shape the fixture clips animate.
  GameObject* Box() {
    GameObject* box = GameObject::Create("Box");
    GameObject* lid = GameObject::Create("Lid");
    lid->transform().SetParent(&box->transform(), false);
    lidEvents = box->AddComponent<BoxLid>();
    return box;
  }
  Transform& Lid(GameObject* box) { return *box->transform().Find("Lid"); }
  BoxLid* lidEvents = nullptr;
};

TEST_F(AnimationTest, ClipSamplesInterpolateAndSwitch) {
  auto* open = Resources::Load<AnimationClip>("RenderTest/Open");
  ASSERT_NE(open, nullptr);
  GameObject* box = Box();
  open->SampleAnimation(*box, 0.25f);
  EXPECT_NEAR(Lid(box).localEulerAngles().z, 45, 1e-3);
  EXPECT_TRUE(Lid(box).gameObject().activeSelf());
  open->SampleAnimation(*box, 5);  // clamped to the end
  EXPECT_NEAR(Lid(box).localEulerAngles().z, 90, 1e-3);
  EXPECT_FALSE(Lid(box).gameObject().activeSelf());
}

TEST_F(AnimationTest, ClipContentErrorsNameTheFieldAndKeep) {
  struct Case {
    const char* json;
    const char* expected;
  } cases[] = {
      {R"({"curves": [{"property": "wobble", "keys": [[0, 1]]}]})", "/curves/0/property"},
      {R"({"curves": [{"property": "localPosition.x", "keys": [[1, 1], [0, 2]]}]})", "time order"},
      {R"({"curves": [{"property": "active", "keys": [[0, 1]]}]})", "true or false"},
      {R"({"curves": [{"property": "color", "keys": [[0, 1, 1]]}]})", "4 numbers"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    AnimationClip clip;
    EXPECT_FALSE(JsonUtility::FromJsonOverwrite(nlohmann::json::parse(c.json), clip, "clip.json")) << c.json;
    EXPECT_TRUE(log.Contains(c.expected)) << c.json;
  }
}

TEST_F(AnimationTest, PlayerPlaysClipsByNameAndStopsOnTheLastFrame) {
  GameObject* box = Box();
  auto* player = box->AddComponent<Animation>();
  player->playAutomatically = false;
  player->clip = Resources::Load<AnimationClip>("RenderTest/Bob");
  player->clips = {Resources::Load<AnimationClip>("RenderTest/Open")};
  box->SetActive(false);
  box->SetActive(true);

  EXPECT_FALSE(player->Play("Missing"));
  ASSERT_TRUE(player->Play("Open"));
  EXPECT_TRUE(player->IsPlaying("Open"));
  Frames(15);
  EXPECT_NEAR(Lid(box).localEulerAngles().z, 45, 0.5);
  Frames(15);
  EXPECT_FALSE(player->isPlaying()) << "a clip that does not loop ends";
  EXPECT_EQ(lidEvents->opened, 1);
  Frames(30);
  EXPECT_EQ(lidEvents->opened, 1);
  EXPECT_NEAR(Lid(box).localEulerAngles().z, 90, 0.5) << "and stays on its last frame";

  // The default clip loops: position.y goes 0 → 2 → 0 every second.
  ASSERT_TRUE(player->Play());
  Frames(90);
  EXPECT_TRUE(player->IsPlaying("Bob"));
  EXPECT_NEAR(box->transform().localPosition().y, 2, 0.05);
}

TEST_F(AnimationTest, APlayerKeepsPlayingWhateverAnotherStopsFinishesOrDestroys) {
  GameObject* bobBox = Box();
  auto* bob = bobBox->AddComponent<Animation>();
  bob->playAutomatically = false;
  bob->clip = Resources::Load<AnimationClip>("RenderTest/Bob");
  ASSERT_TRUE(bob->Play());
  auto other = [&] {
    GameObject* box = Box();
    auto* player = box->AddComponent<Animation>();
    player->playAutomatically = false;
    player->clips = {Resources::Load<AnimationClip>("RenderTest/Open")};
    return player;
  };
  struct Case {
    const char* what;
    std::function<void()> act;
  } cases[] = {
      {"stopped twice", [&] { Animation* a = other(); a->Play("Open"); a->Stop(); a->Stop(); }},
      {"finished, then stopped", [&] { Animation* a = other(); a->Play("Open"); Frames(35); a->Stop(); }},
      {"destroyed while idle", [&] { Destroy(&other()->gameObject()); }},
      {"destroyed while playing", [&] { Animation* a = other(); a->Play("Open"); Destroy(&a->gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.act();
    Frames(1);
    const float before = bobBox->transform().localPosition().y;
    Frames(7);
    EXPECT_GT(std::abs(bobBox->transform().localPosition().y - before), 0.05f) << "the looping clip still moves";
  }
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClip) {
  GameObject* box = Box();
  box->SetActive(false);
  auto* player = box->AddComponent<Animation>();
  player->clip = Resources::Load<AnimationClip>("RenderTest/Bob");
  EXPECT_FALSE(player->isPlaying());
  box->SetActive(true);
  EXPECT_TRUE(player->IsPlaying("Bob"));
}

TEST_F(AnimationTest, AnimatorChangesStateOnItsBoolAndOnExitTime) {
  GameObject* box = Box();
  box->SetActive(false);
  auto* animator = box->AddComponent<Animator>();
  animator->controller = Resources::Load<AnimatorController>("RenderTest/Box");
  ASSERT_NE(animator->controller, nullptr);
  box->SetActive(true);
  EXPECT_EQ(animator->currentState(), "Idle");
  Frames(15);
  EXPECT_NEAR(box->transform().localPosition().y, 1, 0.05) << "Idle bobs";

  animator->SetBool("open", true);
  EXPECT_TRUE(animator->GetBool("open"));
  Frames(1);
  EXPECT_EQ(animator->currentState(), "Open");
  Frames(7);  // the state's speed 2 plays the half-second clip in a quarter
  EXPECT_NEAR(Lid(box).localEulerAngles().z, 45, 3);
  Frames(10);
  EXPECT_EQ(animator->currentState(), "Done") << "left on exit time";
  EXPECT_EQ(lidEvents->opened, 1);

  LogCapture log;
  animator->SetBool("nope", true);
  EXPECT_EQ(log.Count(LogType::Warning, "nope"), 1);
}

TEST_F(AnimationTest, PlayAtNormalisedTimeWithSpeedZeroHoldsThatFrame) {
  GameObject* box = Box();
  box->SetActive(false);
  auto* animator = box->AddComponent<Animator>();
  animator->controller = Resources::Load<AnimatorController>("RenderTest/Box");
  box->SetActive(true);
  animator->Play("Open", 0, 0.5f);
  animator->SetSpeed(0);
  EXPECT_NEAR(Lid(box).localEulerAngles().z, 45, 1e-3) << "shown at once";
  Frames(30);
  EXPECT_EQ(animator->currentState(), "Open");
  EXPECT_NEAR(Lid(box).localEulerAngles().z, 45, 1e-3) << "frozen";
  animator->Play("Open", 0, 1.0f);
  EXPECT_NEAR(Lid(box).localEulerAngles().z, 90, 1e-3);

  animator->SetSpeed(1);
  animator->Play("Idle", 0, 0);
  animator->SetEnabled(false);
  Frames(15);
  EXPECT_NEAR(box->transform().localPosition().y, 0, 1e-3) << "a disabled animator does not advance";
}

TEST_F(AnimationTest, SpriteKeysSwapTheRenderersSprite) {
  AnimationClip clip;
  ASSERT_TRUE(JsonUtility::FromJsonOverwrite(nlohmann::json::parse(R"({"length": 1, "curves": [
      {"property": "sprite", "keys": [[0, "sprites/test/halves.svg"], [0.5, null]]},
      {"property": "color.a", "keys": [[0, 1], [1, 0]]}]})"),
                                             clip));
  GameObject* o = GameObject::Create("face");
  auto* r = o->AddComponent<SpriteRenderer>();
  clip.SampleAnimation(*o, 0.25f);
  EXPECT_EQ(r->sprite, Sprite::Load("sprites/test/halves.svg"));
  EXPECT_NEAR(r->color.a, 0.75f, 1e-4);
  clip.SampleAnimation(*o, 0.75f);
  EXPECT_EQ(r->sprite, nullptr);
}

}  // namespace
}  // namespace tf
