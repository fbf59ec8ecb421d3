/*
 * Checks animation clips by themselves and through the two components that play them, Animation
 * and Animator. Clips come from fixture resources or inline JSON and write to an object or to a
 * child named by path. Some tests sample a clip directly at a given time, others let frames pass
 * and read the pose, counting a frame as 1/60 second. The later tests guard what a player keeps
 * between frames: its exact arithmetic, the objects it is bound to, a pose it holds, and its place
 * among other players when one is destroyed.
 */
#include "platform/render/animation.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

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
// Clip events name their function as text, so the method has to be registered under that name
// before an event can reach it.
TF_REGISTER(BoxLid, "TestBoxLid") { type.Base<Behaviour>().Operation("Opened", &BoxLid::Opened); }

class AnimationTest : public testing::EngineTest {
 protected:
  // A box with a lid child, the shape the fixture clips animate.
  GameObject* Box() {
    // The event counter sits on the box, where the player is added, and not on the lid that moves.
    // Each call points lidEvents at the newest box, so a test with several boxes can only read the
    // last one's count.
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
  // Sampling poses the object at once, with no player and no frame. The lid turns from 0 to 90
  // degrees in half a second, so 0.25 gives 45.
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
  // The log capture is made anew for each case, so a message from an earlier case cannot satisfy a
  // later one. The second case has its keys at times 1 and 0, and the last gives two numbers after
  // the time where a colour needs four.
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
  // Switching the box off and on enables the player again with its clips already set, as it would
  // be for an object that was set up before it became active.
  box->SetActive(false);
  box->SetActive(true);

  EXPECT_FALSE(player->Play("Missing"));
  ASSERT_TRUE(player->Play("Open"));
  EXPECT_TRUE(player->IsPlaying("Open"));
  // 15 frames are a quarter of a second, half of the clip, hence 45 degrees. The next 15 reach its
  // end, where the event must have fired once, and the 30 after that must not fire it again.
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
  // 90 frames are 1.5 seconds, so the one-second loop is halfway through its second round, at its
  // top of 2. A clip that had stopped after one round would read 0.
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
  // Makes a second, independent player on a box of its own, so whatever a case does to it should
  // leave the first player alone.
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
    // The bob moves 4 units a second, so 7 frames give about 0.47. It also turns round every 30
    // frames, and a window laid evenly across a turn would show no change. The windows start about
    // 1, 44, 52 and 60 frames in and none is centred on a turn; keep that true when adding a case
    // or changing a frame count.
    const float before = bobBox->transform().localPosition().y;
    Frames(7);
    EXPECT_GT(std::abs(bobBox->transform().localPosition().y - before), 0.05f) << "the looping clip still moves";
  }
}

TEST_F(AnimationTest, PlayAutomaticallyStartsTheDefaultClip) {
  GameObject* box = Box();
  // The component is added while the box is inactive so that its clip is set before activation
  // starts it. playAutomatically is left at its default, which must therefore be on.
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
  // Activation enters the default state at once: the state is read below before any frame has run.
  box->SetActive(true);
  EXPECT_EQ(animator->currentState(), "Idle");
  Frames(15);
  EXPECT_NEAR(box->transform().localPosition().y, 1, 0.05) << "Idle bobs";

  animator->SetBool("open", true);
  EXPECT_TRUE(animator->GetBool("open"));
  // Setting the bool does not change the state by itself. The animator acts on it in the next
  // frame.
  Frames(1);
  EXPECT_EQ(animator->currentState(), "Open");
  Frames(7);  // the state's speed 2 plays the half-second clip in a quarter
  // At speed 2 a frame advances the clip by 1/30 second, or 6 degrees. The seventh frame gives 42
  // and the eighth 48, so 45 with a tolerance of 3 accepts either count.
  EXPECT_NEAR(Lid(box).localEulerAngles().z, 45, 3);
  Frames(10);
  EXPECT_EQ(animator->currentState(), "Done") << "left on exit time";
  EXPECT_EQ(lidEvents->opened, 1);

  LogCapture log;
  // A parameter that the controller does not have is reported by name, in exactly one warning.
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
  // With speed zero no later frame can bring the pose about, so the 45 degrees read next must have
  // been written by Play itself. Half of the clip's length is half of the 90 degree turn.
  animator->SetSpeed(0);
  EXPECT_NEAR(Lid(box).localEulerAngles().z, 45, 1e-3) << "shown at once";
  Frames(30);
  EXPECT_EQ(animator->currentState(), "Open");
  EXPECT_NEAR(Lid(box).localEulerAngles().z, 45, 1e-3) << "frozen";
  animator->Play("Open", 0, 1.0f);
  EXPECT_NEAR(Lid(box).localEulerAngles().z, 90, 1e-3);

  animator->SetSpeed(1);
  // The animator is disabled right after Idle is set to its start. Had it gone on for these 15
  // frames, the box would stand at y = 1, as in the test above.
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
  // Sprites switch and numbers blend. At 0.25 the first sprite still shows, while alpha has gone a
  // quarter of the way from 1 to 0. From 0.5 on the null key clears the sprite.
  clip.SampleAnimation(*o, 0.25f);
  EXPECT_EQ(r->sprite, Sprite::Load("sprites/test/halves.svg"));
  EXPECT_NEAR(r->color.a, 0.75f, 1e-4);
  clip.SampleAnimation(*o, 0.75f);
  EXPECT_EQ(r->sprite, nullptr);
}

// A clip read from JSON, owned by the test.
std::unique_ptr<AnimationClip> ClipOf(const char* json) {
  // The caller must keep the result alive for as long as a player uses it, since players and
  // controller states are handed the bare pointer.
  auto clip = std::make_unique<AnimationClip>();
  clip->SetName("Test");
  // An ASSERT would not compile here, because it returns without a value and this function has to
  // return the clip.
  EXPECT_TRUE(JsonUtility::FromJsonOverwrite(nlohmann::json::parse(json), *clip));
  return clip;
}

// Compares the raw bytes, so 0 and -0 count as different although == calls them equal. T must be a
// plain type without padding, such as a float or a quaternion of four floats.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

TEST_F(AnimationTest, WrapTimeIsFmodToTheBit) {
  const float lengths[] = {0.2f, 1.2f, 1.5f, 1.0f / 60, 7};
  const float times[] = {0, -0.0f, 0.2f, 0.6f, 1.2f, 2.4f, 3.6000001f, 59.99f, 1234.567f, -0.2f, -3.7f,
                         1e7f, 3e9f, std::numeric_limits<float>::infinity()};
  for (float length : lengths) {
    for (float time : times) {
      float expected = std::fmod(time, length), got = WrapTime(time, length);
      // fmod keeps the sign of the time, so -0.2 stays -0.2 and -0 stays -0. An infinite time
      // gives NaN, which may come in several bit patterns, so any NaN is accepted there.
      EXPECT_TRUE(SameBits(expected, got) || (std::isnan(expected) && std::isnan(got)))
          << time << " mod " << length << ": " << got << " instead of " << expected;
    }
    // A player's time as it grows frame by frame, where the double quotient rounds up to a
    // whole step now and then.
    float t = 0;
    // The time is summed up frame by frame instead of computed as frame / 60, so that it carries
    // the rounding error of a running player. 100000 frames are nearly 28 minutes of play.
    for (int frame = 0; frame < 100000; ++frame) {
      t += 1.0f / 60;
      float expected = std::fmod(t, length);
      float got = WrapTime(t, length);
      if (!SameBits(expected, got)) {
        ADD_FAILURE() << "frame " << frame << ": " << got << " instead of " << expected;
        // One mismatch per length is enough, as later frames could add thousands of messages.
        break;
      }
    }
  }
}

TEST_F(AnimationTest, EulerZKeysGiveTheRoundTripsRotationToTheBit) {
  auto clip = ClipOf(R"({"length": 1, "curves": [
      {"path": "Lid", "property": "localEulerAngles.z", "keys": [[0, -6], [0.5, 200], [1, 0]]}]})");
  // A quaternion and its negative describe the same rotation, but their bits differ and so may the
  // rounding on the way through Euler angles.
  auto negated = [](Quaternion q) { return Quaternion{-q.x, -q.y, -q.z, -q.w}; };
  const struct {
    const char* what;
    Quaternion start;
  } cases[] = {
      {"identity", Quaternion::Identity()},
      {"about z", Quaternion::Euler(0, 0, 30)},
      {"about z, past a half turn", Quaternion::Euler(0, 0, 250)},
      {"about z, w negative", negated(Quaternion::Euler(0, 0, 30))},
      {"signed zeros", Quaternion{-0.0f, 0.0f, 0.38268343f, -0.9238795f}},
      {"as a body writes it", Quaternion{0, 0, std::sin(-1.0f), std::cos(-1.0f)}},
      {"tilted", Quaternion::Euler(20, 0, 30)},
      {"turned about y", Quaternion::Euler(0, 45, 10)},
  };
  const float times[] = {0, 0.1f, 0.25f, 0.5f, 0.77f, 1};
  GameObject* box = Box();
  for (const auto& c : cases) {
    for (float t : times) {
      // Set again for every time, because the x and y angles of the present rotation go into the
      // result and the previous sample has replaced it.
      Lid(box).SetLocalRotation(c.start);
      // Read back from the transform instead of taken from the table, so the expected value starts
      // from the very bits that the clip will see.
      const Quaternion start = Lid(box).localRotation();
      Vector3 e = start.EulerAngles();
      // Blends between the keys by hand: at 0.25 it gives -6 + 206 * 0.5 = 97, and past 0.5 it
      // runs from 200 back to 0. The order of the operations matters, since the result is compared
      // to the last bit.
      float z = t <= 0.5f ? -6 + (200 - -6) * (t / 0.5f) : 200 + (0 - 200) * ((t - 0.5f) / 0.5f);
      Quaternion expected = Quaternion::Euler({e.x, e.y, z}).Normalized();
      clip->SampleAnimation(*box, t);
      Quaternion got = Lid(box).localRotation();
      EXPECT_TRUE(SameBits(expected, got)) << c.what << " at " << t << ": (" << got.x << ", " << got.y << ", "
                                           << got.z << ", " << got.w << ")";
    }
  }
}

TEST_F(AnimationTest, ABoundPlayerFollowsEditsOfTheHierarchy) {
  auto wave = ClipOf(R"({"length": 1, "loop": true, "curves": [
      {"path": "Arm", "property": "localPosition.x", "keys": [[0, 0], [1, 10]]},
      {"path": "Arm", "property": "color.a", "keys": [[0, 1], [1, 0]]}]})");
  GameObject* body = nullptr;
  // Uses whichever body is current when it is called, so playingBody has to assign the body first.
  auto child = [&](const char* name) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetParent(&body->transform(), false);
    return o;
  };
  // Runs three frames itself, so each call also moves the clip on. The wave covers 10 units a
  // second, about 0.5 in that time, and an object that nothing writes to keeps exactly the same x.
  auto moves = [&](GameObject* o) {
    float before = o->transform().localPosition().x;
    Frames(3);
    return o->transform().localPosition().x != before;
  };
  // A new body whose Animation plays the wave on its child "Arm"; returns the arm.
  auto playingBody = [&] {
    body = GameObject::Create("Body");
    GameObject* arm = child("Arm");
    auto* player = body->AddComponent<Animation>();
    player->playAutomatically = false;
    player->clip = wave.get();
    EXPECT_TRUE(player->Play());
    return arm;
  };
  struct Case {
    const char* what;
    // Edits the hierarchy below `body` whose child "Arm" is `arm`; returns the object that the
    // path "Arm" names afterwards, or null.
    std::function<GameObject*(GameObject* arm)> edit;
  } cases[] = {
      {"renamed, and another takes the name", [&](GameObject* arm) { arm->SetName("Old"); return child("Arm"); }},
      {"moved to another parent", [&](GameObject* arm) {
         arm->transform().SetParent(nullptr);
         return static_cast<GameObject*>(nullptr);
       }},
      {"destroyed, then made again", [&](GameObject* arm) {
         Destroy(arm);
         Frames(1);
         return child("Arm");
       }},
      {"a later namesake moved in front", [&](GameObject*) {
         // Both children are called Arm now. The path names the first match in sibling order, so
         // moving the new one to the front has to take the animation away from the old one.
         GameObject* second = child("Arm");
         second->transform().SetSiblingIndex(0);
         return second;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject* arm = playingBody();
    ASSERT_TRUE(moves(arm));
    // The reference turns empty when the arm is destroyed, which lets the code below tell a dead
    // arm from one that was only renamed or moved.
    Ref<GameObject> old = arm;
    GameObject* now = c.edit(arm);
    if (now) {
      EXPECT_TRUE(moves(now)) << "the object the path names now is animated";
    } else {
      // Nothing carries the name now, but the player still gets frames in which to let go of the
      // old arm before that arm is checked.
      Frames(3);
    }
    if (old && old.get() != now) {
      EXPECT_FALSE(moves(old.get())) << "the one it named before is left alone";
    }
    Destroy(body);
    // An arm that was moved out from under the body is not destroyed along with it and would
    // linger into the next case.
    if (old) Destroy(old.get());
    Frames(1);
  }

  // A renderer added to the target later takes the clip's colour from the next frame on.
  GameObject* arm = playingBody();
  Frames(2);
  auto* look = arm->AddComponent<SpriteRenderer>();
  Frames(15);
  // About 17 frames have passed since Play, so alpha should be near 1 - 17/60 = 0.72, although the
  // renderer did not exist when the clip started.
  EXPECT_LT(look->color.a, 0.8f);
  Destroy(look);
  Frames(2);  // the destroyed renderer is no longer written
  // After some 19 frames x is about 3.2. Losing the target of the colour curve must not stop the
  // position curve.
  EXPECT_GT(arm->transform().localPosition().x, 2);
}

TEST_F(AnimationTest, AHeldPoseIsPutBackAfterOtherCodeChangesIt) {
  auto away = ClipOf(R"({"length": 0.5, "curves": [
      {"path": "Lid", "property": "localPosition", "keys": [[0, 0, 0], [0.5, 3, 4]]},
      {"path": "Lid", "property": "localEulerAngles.z", "keys": [[0, 0], [0.5, -30]]},
      {"path": "Lid", "property": "active", "keys": [[0, true], [0.5, true]]},
      {"path": "Lid", "property": "color.a", "keys": [[0, 1], [0.5, 0.5]]}]})");
  // The controller and its clip are locals, and the animator is given just their addresses, so
  // both have to stay in place while frames run.
  AnimatorController controller;
  controller.defaultState = "Away";
  controller.states = {{"Away", away.get(), 1}};
  GameObject* box = Box();
  auto* look = Lid(box).gameObject().AddComponent<SpriteRenderer>();
  box->SetActive(false);
  box->AddComponent<Animator>()->controller = &controller;
  box->SetActive(true);
  Frames(60);  // long past the end: the pose is held
  // Kept as the exact values written, because the checks below use == and would catch a pose that
  // is merely close. The -30 degrees of the clip read back as 330.
  const Vector3 held = Lid(box).localPosition();
  const Quaternion heldRotation = Lid(box).localRotation();
  EXPECT_NEAR(held.x, 3, 1e-4);
  EXPECT_NEAR(Lid(box).localEulerAngles().z, 330, 1e-3);

  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"moved", [&] { Lid(box).SetLocalPosition({9, 9, held.z}); }},
      {"turned", [&] { Lid(box).SetLocalEulerAngles({0, 0, 90}); }},
      {"hidden", [&] { Lid(box).gameObject().SetActive(false); }},
      {"faded", [&] { look->color.a = 1; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    // One frame is all the player gets to restore the pose, even though its own time no longer
    // changes anything. A player that skips writing when its values are unchanged would fail here.
    Frames(1);
    const Vector3 p = Lid(box).localPosition();
    const Quaternion q = Lid(box).localRotation();
    EXPECT_TRUE(p.x == held.x && p.y == held.y && p.z == held.z);
    EXPECT_TRUE(q.x == heldRotation.x && q.y == heldRotation.y && q.z == heldRotation.z && q.w == heldRotation.w);
    EXPECT_TRUE(Lid(box).gameObject().activeSelf());
    EXPECT_EQ(look->color.a, 0.5f);
    Frames(2);
  }
}

// Destroys, from a clip event, the object it is pointed at at once, as a scene load would.
class Smasher : public Behaviour {
 public:
  void Smash() {
    // The target may be the very object that holds this component, so nothing here may touch a
    // member after the call. Without a target the event does nothing.
    if (target) Lifecycle::DestroyImmediate(*target);
  }
  GameObject* target = nullptr;
};
TF_REGISTER(Smasher, "TestSmasher") { type.Base<Behaviour>().Operation("Smash", &Smasher::Smash); }

TEST_F(AnimationTest, AClipEventMayDestroyAnyPlayerAtOnce) {
  auto run = ClipOf(R"({"length": 2, "curves": [
      {"path": "", "property": "localPosition.x", "keys": [[0, 0], [2, 2]]}],
      "events": [{"time": 0.05, "function": "Smash"}]})");
  auto plain = ClipOf(R"({"length": 2, "curves": [{"path": "", "property": "localPosition.x", "keys": [[0, 0], [2, 2]]}]})");
  AnimatorController withEvent, withoutEvent;
  withEvent.defaultState = withoutEvent.defaultState = "Run";
  withEvent.states = {{"Run", run.get(), 1}};
  withoutEvent.states = {{"Run", plain.get(), 1}};

  // Three runners in the order their players were made; the middle one's clip fires the event.
  auto runner = [&](bool animator, bool fires) {
    GameObject* o = GameObject::Create("Runner");
    // The object stays inactive until its clip or controller is set, because activation is what
    // starts it.
    o->SetActive(false);
    if (animator) {
      o->AddComponent<Animator>()->controller = fires ? &withEvent : &withoutEvent;
    } else {
      auto* player = o->AddComponent<Animation>();
      player->clip = fires ? run.get() : plain.get();
    }
    o->SetActive(true);
    return o;
  };
  for (bool animator : {false, true}) {
    // The victims are a player made before the one that fires, that player itself, and one made
    // after it. This covers a removal on either side of the player whose event is running, and
    // under it.
    for (int victim : {0, 1, 2}) {
      SCOPED_TRACE(std::string(animator ? "animator" : "animation") + ", victim " + std::to_string(victim));
      GameObject* runners[3] = {runner(animator, false), runner(animator, true), runner(animator, false)};
      auto* smasher = runners[1]->AddComponent<Smasher>();
      smasher->target = runners[victim];
      // Bare pointers could not show which runners are gone, while these references turn empty on
      // destruction.
      Ref<GameObject> refs[3] = {runners[0], runners[1], runners[2]};
      Frames(6);  // the event fires on the third frame
      for (int i = 0; i < 3; ++i) {
        if (i == victim) {
          EXPECT_FALSE(refs[i]);
          continue;
        }
        ASSERT_TRUE(refs[i]);
        // Six frames at 1 unit a second give 0.1. A runner passed over or advanced twice in the
        // frame of the removal would be off by about 0.017, far beyond the tolerance.
        EXPECT_NEAR(refs[i]->transform().localPosition().x, 0.1f, 1e-4) << "runner " << i << " kept its pace";
      }
      for (const Ref<GameObject>& r : refs)
        if (r) Destroy(r.get());
      // Lets the survivors go, so that the next round starts with its own three runners only.
      Frames(1);
    }
  }
}

}  // namespace
}  // namespace tf
