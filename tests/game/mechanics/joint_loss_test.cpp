/*
 * Runs the joint-loss mechanics on objects built in code and checks how they react when a hinge
 * breaks, is destroyed or is let go by its watcher, or when their methods are called directly. The
 * fixture supplies the scene, a shared break sound and a probe that counts wired calls. Tests
 * cause a loss, advance the game by frames or seconds, and then look at sounds, active flags,
 * transforms and the level completion counter. Loops over several mechanics share this state
 * between turns, so they reset it or measure from a saved value. The laundry tests add a basket
 * and three cloths to the same fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/flow/level_manager.h"
#include "game/flow/main_controller.h"
#include "game/mechanics/conventions.h"
#include "game/mechanics/goal_zones/final_col.h"
#include "game/mechanics/joint_loss/break_hign_joint.h"
#include "game/mechanics/joint_loss/break_joints.h"
#include "game/mechanics/joint_loss/eges_joint.h"
#include "game/mechanics/joint_loss/fase_mask.h"
#include "game/mechanics/joint_loss/fly_joint.h"
#include "game/mechanics/joint_loss/joint_break_check.h"
#include "game/mechanics/joint_loss/octopus_paw.h"
#include "game/mechanics/joint_loss/octopus_paw_scene.h"
#include "game/mechanics/joint_loss/open_bottal.h"
#include "game/mechanics/joint_loss/snake_teeth_out.h"
#include "game/mechanics/joint_loss/take_arrow_out.h"
#include "game/mechanics/joint_loss/untie_cloth.h"
#include "game/mechanics/joint_loss/untie_cloths_manager.h"
#include "game/mechanics/joint_loss/water_tank_cap.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/device/haptics.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/scriptable_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/storage/player_prefs.h"
#include "tests/game/mechanics/mechanics_fixture.h"

// Counts the calls that level data wires to it, and the joints the physics breaks on its object.
class LossProbe : public tf::Behaviour {
 public:
  int calls = 0;
  int breaks = 0;
  void Count() { ++calls; }
  void OnJointBreak2D(tf::Joint2D&) override { ++breaks; }
};
// Listeners refer to the probe by the strings "LossProbe" and "Count", so both names have to be
// registered here and match those in WireToProbe.
TF_REGISTER(LossProbe) { type.Base<tf::Behaviour>().Operation("Count", &LossProbe::Count); }

namespace tf::testing {
namespace {

class JointLossTest : public MechanicsTest {
 public:
  // The base set-up and the game scene come before the objects that are placed in the scene. The
  // frame at the end lets the new objects start before the win counter is sampled.
  void SetUp() override {
    MechanicsTest::SetUp();
    MakeGameScene();
    level = MakeLevelManager();
    breakSound = MakeSound("JointBreakSound", "sounds/squeak.wav");
    controller->JointBreakSound = breakSound;
    PlayerPrefs::SetInt("Vibration", 1);
    probe = GameObject::Create("Probe")->AddComponent<LossProbe>();
    Frames(1);
    // Wins are measured as a difference from this value, so completions counted before the test
    // body do not matter.
    startsBefore = Mechanics::LevelCompStarts();
  }
  int Starts() const { return Mechanics::LevelCompStarts() - startsBefore; }
  int Pulses() const { return static_cast<int>(Haptics::Recorded().size()); }

  AudioSource* MakeSound(const std::string& name, const std::string& clip) {
    auto* sound = GameObject::Create(name)->AddComponent<AudioSource>();
    // With automatic play off, a sound that is found playing was started by the mechanic under
    // test.
    sound->playOnAwake = false;
    sound->clip = AudioClip::Load(clip);
    return sound;
  }
  /// A part pinned to the world by a hinge at its centre; kinematic parts stay where they are put.
  GameObject* MakeHeldPart(const std::string& name, Vector2 at, RigidbodyType2D type = RigidbodyType2D::Kinematic) {
    // The position is set before the body and hinge are added, so the part is already in place
    // when it becomes pinned.
    GameObject* part = GameObject::Create(name);
    part->transform().SetPosition({at.x, at.y, 0});
    auto* body = part->AddComponent<Rigidbody2D>();
    body->bodyType = type;
    part->AddComponent<CircleCollider2D>()->radius = 0.5f;
    part->AddComponent<HingeJoint2D>();
    return part;
  }
  void WireToProbe(WiredEvent& event) { event.AddListener({&probe->gameObject(), "LossProbe", "Count", {}}); }
  GameObject* Hidden(const std::string& name) {
    GameObject* object = GameObject::Create(name);
    // Starting inactive makes a later active flag proof that the mechanic switched the object on.
    object->SetActive(false);
    return object;
  }
  /// Runs single frames until `done` holds (at most `limit`); false if it never did.
  bool FramesUntil(const std::function<bool()>& done, int limit = 240) {
    // The condition is tested before each frame, so one that already holds costs no frame, and
    // once more after the last. Callers can therefore rely on stopping at the first frame boundary
    // where it holds.
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  LevelManager* level = nullptr;
  AudioSource* breakSound = nullptr;
  LossProbe* probe = nullptr;
  int startsBefore = 0;
};

// The watchers that only sound the break and tell the level, each with its notification.
template <class W>
std::pair<JointLossWatcher*, WiredEvent*> AddWatcher(GameObject& o) {
  // OnBreak is reached through the concrete type and handed out as a pointer next to the base
  // pointer, so the tests can treat different watchers alike. Both pointers are good only while
  // the component lives.
  auto* w = o.AddComponent<W>();
  return {w, &w->OnBreak};
}
/// Sets the distance beyond which a distance watcher removes its joint itself.
void SetThreshold(JointLossWatcher* watcher, float worldUnits) {
  // The two distance watchers spell the field differently, so each needs its own cast. For other
  // watchers both casts give null and nothing is changed.
  if (auto* check = dynamic_cast<JointBreakCheck*>(watcher)) check->DiffValue = worldUnits;
  if (auto* bottle = dynamic_cast<OpenBottal*>(watcher)) bottle->diffValue = worldUnits;
}
// One row of the watcher table. The function pointer lets a plain array choose which component
// type to add at run time.
struct PlainWatcher {
  const char* name;
  bool distance;  // also removes the joint itself beyond a distance
  std::pair<JointLossWatcher*, WiredEvent*> (*add)(GameObject&);
};
const PlainWatcher kPlainWatchers[] = {
    {"JointBreakCheck", true, AddWatcher<JointBreakCheck>}, {"OpenBottal", true, AddWatcher<OpenBottal>},
    {"BreakJoints", false, AddWatcher<BreakJoints>},         {"EgesJoint", false, AddWatcher<EgesJoint>},
    {"FaseMask", false, AddWatcher<FaseMask>},
};

// The threshold is 1 world unit and is exclusive: a cork moved from x 0 to 1 keeps its joint, and
// one moved to 1.01 loses it. Removing the joint and reacting to the loss are separate steps, and
// the test checks the state between them.
TEST_F(JointLossTest, DistanceWatchersLetGoOnlyBeyondTheirThresholdAndReactOnALaterStep) {
  for (const PlainWatcher& c : kPlainWatchers) {
    if (!c.distance) continue;
    SCOPED_TRACE(c.name);
    // The probe outlives each turn of the loop, so its count has to start again from zero.
    probe->calls = 0;
    GameObject* cork = MakeHeldPart("Cork", {0, 2});
    auto [watcher, onBreak] = c.add(*cork);
    WireToProbe(*onBreak);
    // The reference turns false once the joint is destroyed, which is how the test sees the loss
    // without touching a dead object.
    Ref<HingeJoint2D> joint = cork->GetComponent<HingeJoint2D>();
    Frames(1);

    LogCapture log;
    cork->transform().SetPosition({1, 2, 0});  // exactly the threshold away
    Frames(6);
    EXPECT_TRUE(joint);
    EXPECT_EQ(probe->calls, 0);
    EXPECT_FALSE(breakSound->isPlaying());
    if (watcher->TypeName() == "JointBreakCheck") {
      EXPECT_TRUE(log.Contains("1  pos difference of Cork"));
    }

    cork->transform().SetPosition({1.01f, 2, 0});
    ASSERT_TRUE(FramesUntil([&] { return !joint; }));
    EXPECT_EQ(probe->calls, 0);  // the joint has gone; the reaction comes on a later step
    // The flag is still true here and turns false with the reaction, so it marks a watcher that
    // has yet to react.
    EXPECT_TRUE(watcher->onetime);
    Frames(2);
    EXPECT_EQ(probe->calls, 1);
    EXPECT_FALSE(watcher->onetime);
    EXPECT_TRUE(breakSound->isPlaying());

    breakSound->Stop();
    // The cork is now 5 units from its start, far past the threshold, yet a watcher that has
    // reacted must stay silent.
    cork->transform().SetPosition({5, 2, 0});
    Frames(10);
    EXPECT_EQ(probe->calls, 1);
    EXPECT_FALSE(breakSound->isPlaying());
    // The extra frame lets the destroyed cork go before the next watcher's cork is made at the
    // same place.
    Destroy(cork);
    Frames(1);
  }
}

// Runs five watchers through three kinds of loss, fifteen turns in all. Whatever the cause, the
// wired event must fire once, on a step after the joint has gone, and never again.
TEST_F(JointLossTest, EveryWatcherHandlesAJointBrokenByThePhysicsOrRemovedByOtherCode) {
  enum class Loss { BreakForce, BreakTorque, Removed };
  for (const PlainWatcher& w : kPlainWatchers) {
    for (Loss loss : {Loss::BreakForce, Loss::BreakTorque, Loss::Removed}) {
      SCOPED_TRACE(std::string(w.name) + " loss " + std::to_string(static_cast<int>(loss)));
      probe->calls = 0;
      breakSound->Stop();
      // The part is dynamic because gravity and the hinge motor have to act on it to break the
      // joint; a kinematic body does not respond to forces.
      GameObject* part = MakeHeldPart("Part", {0, 2}, RigidbodyType2D::Dynamic);
      auto* partProbe = part->AddComponent<LossProbe>();
      auto [watcher, onBreak] = w.add(*part);
      SetThreshold(watcher, 100);  // far enough that only the loss under test removes the joint
      WireToProbe(*onBreak);
      Ref<HingeJoint2D> joint = part->GetComponent<HingeJoint2D>();
      // Without gravity the hinge carries no weight while the watcher finds it, so the joint is
      // certain to be whole when the chosen loss begins.
      part->GetComponent<Rigidbody2D>()->gravityScale = 0;
      Frames(2);
      ASSERT_TRUE(joint);
      EXPECT_EQ(probe->calls, 0);

      if (loss == Loss::BreakForce) {
        joint->breakForce = 1;  // resting weight of 1 kg (9.8 N) is more than the joint holds
        part->GetComponent<Rigidbody2D>()->SetGravityScale(1);
      } else if (loss == Loss::BreakTorque) {
        joint->useMotor = true;  // spinning the part up from rest takes far more than 1 N·m
        joint->motor = {360, 50};
        joint->breakTorque = 1;
      } else {
        Destroy(joint.get());
      }
      ASSERT_TRUE(FramesUntil([&] { return !joint; }));
      // The break message comes from the physics alone, so a joint destroyed by code leaves this
      // count at 0. The watcher must still react then, which means it cannot depend on that
      // message.
      EXPECT_EQ(partProbe->breaks, loss == Loss::Removed ? 0 : 1);
      EXPECT_EQ(probe->calls, 0);
      Frames(2);
      EXPECT_EQ(probe->calls, 1);
      EXPECT_FALSE(watcher->onetime);
      // Ten more frames give a watcher that fires repeatedly the chance to show it.
      Frames(10);
      EXPECT_EQ(probe->calls, 1);
      Destroy(part);
      Frames(1);
    }
  }
}

TEST_F(JointLossTest, EggCracksWithItsOwnSoundOrTheSharedOne) {
  for (bool ownSound : {true, false}) {
    SCOPED_TRACE(ownSound ? "own crack sound" : "no crack sound");
    breakSound->Stop();
    GameObject* egg = MakeHeldPart("Egg", {0, 2});
    auto* watcher = egg->AddComponent<EgesJoint>();
    // The crack sound exists in both turns but is assigned in the first only. The second turn thus
    // shows that an egg without its own sound falls back to the controller's shared one, and that
    // the two never play together.
    AudioSource* crack = MakeSound("Crack", "sounds/pop.wav");
    if (ownSound) watcher->eggCrackSound = crack;
    Frames(1);
    Destroy(egg->GetComponent<HingeJoint2D>());
    Frames(3);
    EXPECT_EQ(crack->isPlaying(), ownSound);
    EXPECT_EQ(breakSound->isPlaying(), !ownSound);
    Destroy(egg);
    Frames(1);
  }
}

// The object has no hinge when its watcher is first enabled, so there is nothing to watch. A hinge
// added later is not picked up, even after the watcher is switched off and on, and destroying it
// triggers nothing.
TEST_F(JointLossTest, OnlyTheJointFoundWhenFirstEnabledIsWatched) {
  GameObject* loose = GameObject::Create("Loose");
  loose->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
  auto* unarmed = loose->AddComponent<BreakJoints>();
  WireToProbe(unarmed->OnBreak);
  Frames(3);
  EXPECT_EQ(probe->calls, 0);  // nothing was ever held, so nothing was lost

  auto* late = loose->AddComponent<HingeJoint2D>();
  unarmed->SetEnabled(false);
  unarmed->SetEnabled(true);  // enabling again does not look the joint up again
  Frames(2);
  Destroy(late);
  Frames(3);
  EXPECT_EQ(probe->calls, 0);
  // The flag is still set because no reaction has used it up.
  EXPECT_TRUE(unarmed->onetime);
}

// Each wobble is two turns in a row, the second starting at 0.3 s. The test samples once before
// that moment and once after both have ended, at 0.72 s in total.
TEST_F(JointLossTest, WobblesTurnAwayThenSettleAfterTheirDelay) {
  GameObject* melon = GameObject::Create("WaterMelon");
  GameObject* bone = GameObject::Create("Bone");
  GameObject* face = GameObject::Create("FaceBone");
  auto* joints = MakeHeldPart("Melon", {0, 0})->AddComponent<BreakJoints>();
  joints->WaterMelon = melon;
  auto* mask = MakeHeldPart("Mask", {2, 0})->AddComponent<FaseMask>();
  mask->bone = bone;
  mask->faceBone = face;
  Frames(1);
  joints->MoveWaterMalen();
  mask->MovefaceMask();
  RunFor(0.27);  // the first turns are nearly done; the second ones wait for 0.3 s
  // Euler angles may be read back as 358 rather than -2; taking the signed difference from 0 makes
  // both read as -2.
  EXPECT_NEAR(DeltaAngle(0, melon->transform().eulerAngles().z), -2, 0.2f);
  EXPECT_NEAR(DeltaAngle(0, face->transform().eulerAngles().z), -80, 2);
  RunFor(0.45);
  // The melon returns to 0, while the face mask stays turned: its second turn goes on from about
  // -80 to -83 and tilts the face 3 degrees on y.
  EXPECT_NEAR(DeltaAngle(0, melon->transform().eulerAngles().z), 0, 0.01f);
  Vector3 faceEnd = face->transform().eulerAngles();
  EXPECT_NEAR(DeltaAngle(0, faceEnd.y), 3, 0.05f);
  EXPECT_NEAR(DeltaAngle(0, faceEnd.z), -83, 0.05f);
  EXPECT_NEAR(DeltaAngle(0, bone->transform().eulerAngles().y), -71, 0.05f);
}

TEST_F(JointLossTest, FreedFlyJoinsThePlaySceneTakesOffAndWinsASecondLater) {
  GameObject* play = GameObject::Create("PlayScene");
  auto flyAnimation = ScriptableObject::CreateInstance<AnimatorController>();
  flyAnimation->parameters = {{"fly", false}};
  GameObject* web = GameObject::Create("Web");
  GameObject* fly = MakeHeldPart("Fly", {0, 2});
  fly->transform().SetParent(&web->transform());
  // The fly stays inactive while its animator and watcher are added and their fields set, then is
  // switched on in one go. The watcher is thus first enabled on an object that is complete.
  fly->SetActive(false);
  auto* wings = fly->AddComponent<Animator>();
  wings->controller = flyAnimation.get();
  auto* watcher = fly->AddComponent<FlyJoint>();
  watcher->GampPlay = play;
  fly->SetActive(true);
  Frames(1);

  Destroy(fly->GetComponent<HingeJoint2D>());
  ASSERT_TRUE(FramesUntil([&] { return !watcher->onetime; }));
  EXPECT_FALSE(dragger->activeSelf());
  // The fly has moved from the web to the play scene and kept its world height of 2, so the change
  // of parent did not shift it.
  EXPECT_EQ(fly->transform().parent(), &play->transform());
  EXPECT_NEAR(fly->transform().position().y, 2, 0.01f);
  EXPECT_TRUE(wings->GetBool("fly"));
  EXPECT_TRUE(breakSound->isPlaying());
  // The two waits bracket the one-second delay: no win after 0.95 s, one win after 1.05 s.
  RunFor(0.95);
  EXPECT_EQ(Starts(), 0);
  RunFor(0.1);
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Mechanics::LastCompletion().behaviour, "FlyJoint");
}

TEST_F(JointLossTest, WaterTankPoursAndItsEndingKeepsItsTimes) {
  GameObject* water = GameObject::Create("Water");
  // Width and height differ so that the final check can tell that the width alone shrinks.
  water->transform().SetLocalScale({2, 3, 1});
  auto dance = ScriptableObject::CreateInstance<AnimatorController>();
  GameObject* boyHolder = GameObject::Create("BoyHolder");
  auto* boyAnimator = boyHolder->AddComponent<Animator>();
  boyAnimator->controller = dance.get();
  // The animator sits on the boy's parent, while the cap is given the boy himself, so the cap has
  // to find it from there.
  GameObject* boy = GameObject::Create("Boy");
  boy->transform().SetParent(&boyHolder->transform());
  GameObject* winBoy = Hidden("WinBoy");
  // The win boy starts turned by 40 degrees, so finding him near 0 at the end shows that the
  // ending turned him upright.
  winBoy->transform().SetLocalEulerAngles({0, 0, 40});
  GameObject* effect = Hidden("WaterEffect");
  GameObject* boyBubble = GameObject::Create("BoyBubble");
  GameObject* waterBubble = GameObject::Create("WaterBubble");
  GameObject* capObject = MakeHeldPart("Cap", {0, 4});
  auto* cap = capObject->AddComponent<waterTankCap>();
  cap->water = water;
  cap->Boy = boy;
  cap->WinBoy = winBoy;
  cap->WaterEffect = effect;
  cap->boyBuble = boyBubble;
  cap->WaterBuble = waterBubble;
  WireToProbe(cap->OnBreak);
  Frames(1);

  Destroy(capObject->GetComponent<HingeJoint2D>());
  ASSERT_TRUE(FramesUntil([&] { return !cap->onetime; }));
  EXPECT_TRUE(breakSound->isPlaying());
  EXPECT_FALSE(dragger->activeSelf());
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_FALSE(boyBubble->activeSelf());
  EXPECT_EQ(probe->calls, 1);

  // The ending's steps: 1.8 s animator off, 1.9 s boys swap, 2.6 s stream off, 3.3 s win.
  // Each step is checked just before and just after its time.
  RunFor(1.75);
  EXPECT_TRUE(boyAnimator->enabled());
  RunFor(0.13);  // 1.88
  EXPECT_FALSE(boyAnimator->enabled());
  EXPECT_TRUE(boy->activeSelf());
  RunFor(0.1);  // 1.98
  EXPECT_FALSE(boy->activeSelf());
  EXPECT_TRUE(winBoy->activeSelf());
  EXPECT_FALSE(waterBubble->activeSelf());
  RunFor(0.57);  // 2.55
  EXPECT_TRUE(effect->activeSelf());
  // The boy has been inactive since the swap, but his transform can still be read and must have
  // reached its lowered place.
  EXPECT_NEAR(boy->transform().localPosition().y, -1.7f, 0.01f);
  RunFor(0.13);  // 2.68
  EXPECT_FALSE(effect->activeSelf());
  RunFor(0.57);  // 3.25
  EXPECT_EQ(Starts(), 0);
  RunFor(0.13);  // 3.38
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Mechanics::LastCompletion().behaviour, "waterTankCap");
  EXPECT_NEAR(DeltaAngle(0, winBoy->transform().localEulerAngles().z), 0, 0.5f);
  RunFor(0.8);  // the water has drained to its target share of the width
  // From a starting width of 2 the target is 2 * 0.38 / 5.89, about 0.129.
  EXPECT_NEAR(water->transform().localScale().x, 2 * 0.38f / 5.89f, 1e-4f);
  EXPECT_FLOAT_EQ(water->transform().localScale().y, 3);
}

// Unlike the watchers above, this one has already reported and pulsed by the time the joint is
// seen to be gone, so no further frames are run before the checks.
TEST_F(JointLossTest, BreakHignJointPulsesAndReportsEachPhysicsBreak) {
  GameObject* lid = MakeHeldPart("Lid", {0, 2}, RigidbodyType2D::Dynamic);
  Ref<HingeJoint2D> joint = lid->GetComponent<HingeJoint2D>();
  // The part is dynamic and gravity is left on, so its own weight exceeds a limit of 1 and breaks
  // the joint without any input.
  joint->breakForce = 1;
  auto* watcher = lid->AddComponent<BreakHignJoint>();
  WireToProbe(watcher->onComplete);
  ASSERT_TRUE(FramesUntil([&] { return !joint; }));
  EXPECT_EQ(probe->calls, 1);
  EXPECT_EQ(Pulses(), 1);

  GameObject* crate = GameObject::Create("Crate");
  auto* body = crate->AddComponent<Rigidbody2D>();
  body->bodyType = RigidbodyType2D::Kinematic;
  watcher->changeRBToDynamic(crate);
  EXPECT_EQ(body->bodyType, RigidbodyType2D::Dynamic);
  LogCapture log;
  // A null object must lead to one logged error and not a crash.
  watcher->changeRBToDynamic(nullptr);
  EXPECT_EQ(log.Count(LogType::Error, "changeRBToDynamic"), 1);
}

// Pressing a paw loosens its own hinge at once and locks the other paw's hinge a frame later. Once
// a paw is out, pressing it no longer changes its partner. Each pull also reaches the scene's
// counter, which completes the level when both paws are out.
TEST_F(JointLossTest, OctopusPawsSwapBreakForcesUntilOneIsOutAndTheSceneCountsThem) {
  OctopusPaw* paws[2];
  Ref<HingeJoint2D> hinges[2];
  BreakJoints* watchers[2];
  auto* scene = GameObject::Create("Octopus")->AddComponent<OctopusPawScene>();
  scene->totalPaw = 2;
  for (int i = 0; i < 2; ++i) {
    GameObject* paw = MakeHeldPart(i == 0 ? "PawA" : "PawB", {i == 0 ? -2.0f : 2.0f, 0});
    hinges[i] = paw->GetComponent<HingeJoint2D>();
    paws[i] = paw->AddComponent<OctopusPaw>();
    watchers[i] = paw->AddComponent<BreakJoints>();
    // The same break event has two listeners: one tells the paw that it is out, the other adds it
    // to the scene's count.
    watchers[i]->OnBreak.AddListener({paw, "OctopusPaw", "Pulled", {}});
    watchers[i]->OnBreak.AddListener({&scene->gameObject(), "OctopusPawScene", "checkIfLevelIsDone", {}});
  }
  // Each paw needs the other to lock it, so the links are made after both exist.
  paws[0]->otherHingeJoint_ = paws[1];
  paws[1]->otherHingeJoint_ = paws[0];
  GameObject* blood = Hidden("Blood");
  paws[0]->Blood = blood;
  paws[0]->rotationValue = 30;
  GameObject* turned = GameObject::Create("Tentacle");
  paws[0]->objectToRotate = turned;
  for (int i = 0; i < 3; ++i) paws[0]->allBloodParticles.push_back(Hidden("Drop"));
  AudioSource* pluck = MakeSound("Pluck", "sounds/pop.wav");
  paws[0]->plukSound = pluck;
  Frames(1);
  // Presses at the centre of a paw and releases one frame later. No frame follows the release, so
  // callers can look at the state before the delayed lock is applied.
  auto press = [&](int paw) {
    Vector2 at = paw == 0 ? Vector2{-2, 0} : Vector2{2, 0};
    Press(at);
    Frames(1);
    Release(at);
  };

  press(0);
  EXPECT_FLOAT_EQ(hinges[0]->breakForce, OctopusPaw::LooseBreakForce);
  EXPECT_TRUE(std::isinf(hinges[1]->breakForce));  // the other paw is locked a frame later
  Frames(1);
  EXPECT_FLOAT_EQ(hinges[1]->breakForce, OctopusPaw::LockedBreakForce);
  // The second press swaps the roles: paw B becomes loose and paw A, loose until now, is locked.
  press(1);
  Frames(1);
  EXPECT_FLOAT_EQ(hinges[1]->breakForce, OctopusPaw::LooseBreakForce);
  EXPECT_FLOAT_EQ(hinges[0]->breakForce, OctopusPaw::LockedBreakForce);

  // Paw A comes out: it bleeds, turns and pulses once; presses no longer lock anything.
  Destroy(hinges[0].get());
  ASSERT_TRUE(FramesUntil([&] { return paws[0]->isPullOut; }));
  EXPECT_TRUE(pluck->isPlaying());
  EXPECT_TRUE(blood->activeSelf());
  EXPECT_EQ(Pulses(), 1);
  EXPECT_EQ(scene->currenOutPaw, 1);
  EXPECT_EQ(Starts(), 0);
  // A marker value that a lock would overwrite; finding 5 unchanged after the press shows that the
  // paw which is out left its partner alone.
  hinges[1]->breakForce = 5;
  press(0);
  Frames(2);
  EXPECT_FLOAT_EQ(hinges[1]->breakForce, 5);
  // Together with the three frames above this is long enough for the turn to reach 30 degrees and
  // for the three drops to appear, but not for the blood to be hidden.
  RunFor(0.35);
  EXPECT_NEAR(DeltaAngle(0, turned->transform().eulerAngles().z), 30, 0.05f);
  for (const auto& drop : paws[0]->allBloodParticles) EXPECT_TRUE(drop->activeSelf());
  EXPECT_TRUE(blood->activeSelf());
  RunFor(0.6);  // shown for 0.7 s after the last drop
  EXPECT_FALSE(blood->activeSelf());
  pluck->Stop();
  // The sound was stopped just before, so a second reaction would show as a playing sound or as
  // another pulse.
  paws[0]->Pulled();  // a paw that is out ignores further pulls
  EXPECT_FALSE(pluck->isPlaying());
  EXPECT_EQ(Pulses(), 1);

  Destroy(hinges[1].get());
  ASSERT_TRUE(FramesUntil([&] { return paws[1]->isPullOut; }));
  EXPECT_EQ(scene->currenOutPaw, 2);
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Mechanics::LastCompletion().behaviour, "OctopusPawScene");
}

TEST_F(JointLossTest, TeethAndArrowWinRightAfterTheirLastDropOfBlood) {
  // Hides the differences between the two mechanics: how each is built, which method counts as a
  // pull, and how many pulls come before the one that starts the bleeding. That number is 1 for
  // the snake, which bleeds on its second tooth, and 0 for the arrow.
  struct Case {
    const char* name;
    std::function<Behaviour*(JointLossTest&, GameObject* blood, std::vector<Ref<GameObject>> drops, AudioSource*)> make;
    std::function<void(Behaviour*)> pull;
    int pullsBeforeBleeding;
  };
  const Case cases[] = {
      {"SnakeTeethOut",
       [](JointLossTest&, GameObject* blood, std::vector<Ref<GameObject>> drops, AudioSource* sound) -> Behaviour* {
         auto* snake = GameObject::Create("Snake")->AddComponent<SnakeTeethOut>();
         snake->Blood = blood;
         snake->allBloodParticles = drops;
         snake->bloodOutSound = sound;
         return snake;
       },
       [](Behaviour* b) { static_cast<SnakeTeethOut*>(b)->TeethOut(); }, 1},
      {"TakeArrowOut",
       [](JointLossTest& t, GameObject* blood, std::vector<Ref<GameObject>> drops, AudioSource* sound) -> Behaviour* {
         auto* arrow = GameObject::Create("Arrow")->AddComponent<TakeArrowOut>();
         arrow->blood = blood;
         arrow->allBloodParticles = drops;
         arrow->bloodOutSound = sound;
         arrow->arrowJoints = {GameObject::Create("Shaft"), GameObject::Create("Feathers")};
         return arrow;
       },
       [](Behaviour* b) { static_cast<TakeArrowOut*>(b)->arrowIsOutFlowBlood(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Pulses are recorded across turns, so they are cleared here for the count at the end of the
    // turn.
    Haptics::ClearRecorded();
    // Wins add up over the loop: the snake's win is already counted when the arrow's turn begins.
    int before = Starts();
    GameObject* blood = Hidden("Blood");
    std::vector<Ref<GameObject>> drops = {Hidden("Drop1"), Hidden("Drop2"), Hidden("Drop3")};
    AudioSource* sound = MakeSound("BloodOut", "sounds/splash.wav");
    Behaviour* mechanic = c.make(*this, blood, drops, sound);
    for (int i = 0; i < c.pullsBeforeBleeding; ++i) {
      c.pull(mechanic);
      RunFor(0.5);
      EXPECT_FALSE(blood->activeSelf());
      EXPECT_EQ(Starts() - before, 0);
    }
    c.pull(mechanic);
    EXPECT_TRUE(blood->activeSelf());
    EXPECT_TRUE(sound->isPlaying());
    EXPECT_FALSE(drops[0]->activeSelf());
    if (auto* arrow = dynamic_cast<TakeArrowOut*>(mechanic)) {
      for (const auto& joint : arrow->arrowJoints) EXPECT_FALSE(joint->activeSelf());
    }
    // The wait ends on the last drop or on the win, whichever comes first. Since both are then
    // required, a win even one frame before or after the drop fails the test.
    ASSERT_TRUE(FramesUntil([&] { return drops[2]->activeSelf() || Starts() > before; }));
    EXPECT_TRUE(drops[2]->activeSelf());  // the win waits for the last drop, and comes with it
    EXPECT_TRUE(drops[1]->activeSelf());
    EXPECT_EQ(Starts() - before, 1);
    EXPECT_EQ(Mechanics::LastCompletion().behaviour, c.name);
    EXPECT_TRUE(blood->activeSelf());
    if (c.pullsBeforeBleeding > 0) {
      EXPECT_EQ(Pulses(), 2);  // each tooth pulses
    }
    // The win switches the dragger off, so it is put back for the next turn.
    dragger->SetActive(true);
  }
}

// Disabling a component does not stop its methods from being called, so each mechanic has to check
// its own state. The octopus needs one paw and the snake gets both of its pulls, so any call that
// still counted would lead to a win or a changed counter within the second.
TEST_F(JointLossTest, SwitchedOffCountersIgnoreWhatIsWiredToThem) {
  auto* octopus = GameObject::Create("Octopus")->AddComponent<OctopusPawScene>();
  octopus->totalPaw = 1;
  auto* snake = GameObject::Create("Snake")->AddComponent<SnakeTeethOut>();
  auto* arrow = GameObject::Create("Arrow")->AddComponent<TakeArrowOut>();
  GameObject* shaft = GameObject::Create("Shaft");
  arrow->arrowJoints = {shaft};
  // The list's type is written out because the three pointers have different types, from which the
  // compiler could not deduce one.
  for (Behaviour* b : std::initializer_list<Behaviour*>{octopus, snake, arrow}) b->SetEnabled(false);
  octopus->checkIfLevelIsDone();
  snake->TeethOut();
  snake->TeethOut();
  arrow->arrowIsOutFlowBlood();
  RunFor(1);
  EXPECT_EQ(Starts(), 0);
  EXPECT_EQ(octopus->currenOutPaw, 0);
  EXPECT_EQ(snake->teethOut, 0);
  EXPECT_TRUE(shaft->activeSelf());
}

// Adds a basket that is also the goal zone, with three hidden folded slots, and three cloths
// hanging above it, numbered 0 to 2.
class LaundryTest : public JointLossTest {
 public:
  void SetUp() override {
    JointLossTest::SetUp();
    GameObject* basket = GameObject::Create("Basket");
    basket->transform().SetPosition({0, -6, 0});
    goal = basket->AddComponent<FinalCol>();
    manager = basket->AddComponent<UntieClothsManager>();
    manager->basketPos = basket;
    manager->finalCol = goal;
    manager->removeCurtainSound = MakeSound("Whoosh", "sounds/whoosh.wav");
    // The three lists hold one channel each and are read at the cloth's number, so cloth 0 is red,
    // cloth 1 green and cloth 2 blue.
    manager->clothColorsCode_1 = {1, 0, 0};
    manager->clothColorsCode_2 = {0, 1, 0};
    manager->clothColorsCode_3 = {0, 0, 1};
    for (int i = 0; i < 3; ++i) {
      GameObject* slot = Hidden("Folded" + std::to_string(i));
      slot->transform().SetParent(&basket->transform());
      manager->clothSprites.push_back(slot->AddComponent<SpriteRenderer>());
    }
    for (int i = 0; i < 3; ++i) {
      GameObject* cloth = GameObject::Create("Cloth" + std::to_string(i));
      // The cloths hang at x -3, 0 and 3, ten units above the basket.
      cloth->transform().SetPosition({-3.0f + 3 * i, 4, 0});
      cloth->AddComponent<SpriteRenderer>();
      cloths[i] = cloth->AddComponent<UntieCloth>();
      cloths[i]->clothsManager = manager;
      cloths[i]->clothNumber = i;
    }
    Frames(1);
  }
  FinalCol* goal = nullptr;
  UntieClothsManager* manager = nullptr;
  UntieCloth* cloths[3] = {};
};

// Cloth 2 goes first so that its number differs from its arrival order. One untied clip must
// change nothing; the second starts a fall of about a second, checked at 0.9 s and 1.1 s.
TEST_F(LaundryTest, AClothDropsOnItsSecondClipAndTheThirdInTheBasketWins) {
  cloths[2]->untieClip();
  RunFor(1.2);
  EXPECT_FALSE(cloths[2]->isUnTie);  // still hangs by its other clip
  EXPECT_TRUE(cloths[2]->gameObject().activeSelf());
  EXPECT_NEAR(cloths[2]->transform().position().y, 4, 1e-4f);

  cloths[2]->untieClip();
  EXPECT_TRUE(cloths[2]->isUnTie);
  EXPECT_TRUE(manager->removeCurtainSound->isPlaying());
  EXPECT_EQ(cloths[2]->GetComponent<SpriteRenderer>()->color, (Color{0, 0, 1, 1}));
  RunFor(0.9);
  EXPECT_TRUE(cloths[2]->gameObject().activeSelf());
  RunFor(0.2);
  EXPECT_FALSE(cloths[2]->gameObject().activeSelf());
  // Slots fill in arrival order: cloth number 2 fills the first slot, in its own colour.
  EXPECT_TRUE(manager->clothSprites[0]->gameObject().activeSelf());
  EXPECT_EQ(manager->clothSprites[0]->color, (Color{0, 0, 1, 1}));
  EXPECT_FALSE(manager->clothSprites[2]->gameObject().activeSelf());
  cloths[2]->untieClip();  // a third clip event on a dropped cloth changes nothing
  RunFor(1.2);
  // The third clip event came after the cloth had landed, so a count of 1 shows that it was not
  // delivered twice.
  EXPECT_EQ(manager->counter, 1);

  // Both remaining cloths are dropped in the same frame, so the win can come only once they have
  // landed, not when they are untied.
  for (int i : {0, 1}) {
    cloths[i]->untieClip();
    cloths[i]->untieClip();
  }
  RunFor(0.9);
  EXPECT_EQ(Starts(), 0);
  RunFor(0.2);
  EXPECT_EQ(manager->counter, 3);
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Mechanics::LastCompletion().behaviour, "FinalCol");
  for (const auto& slot : manager->clothSprites) EXPECT_TRUE(slot->gameObject().activeSelf());
}

// The numbers are spoiled after the objects are built. Each bad lookup must be logged with the
// list and the index, while the cloth still lands, is counted and fills a slot, so the level can
// be won.
TEST_F(LaundryTest, AClothNumberBeyondTheListsIsReportedAndStillCounts) {
  LogCapture log;
  cloths[0]->clothNumber = 7;
  manager->clothColorsCode_3.pop_back();  // red and green know cloth 2, blue does not any more
  for (UntieCloth* cloth : cloths) {
    cloth->untieClip();
    cloth->untieClip();
  }
  RunFor(1.2);
  EXPECT_EQ(manager->counter, 3);
  EXPECT_EQ(Starts(), 1);
  // At least one report is required rather than exactly one, as the same lookup may be made more
  // than once per cloth.
  EXPECT_GE(log.Count(LogType::Error, "UntieClothsManager.clothSprites has no entry 7"), 1);
  EXPECT_GE(log.Count(LogType::Error, "UntieClothsManager.clothColorsCode_3 has no entry 2"), 1);
  for (const auto& slot : manager->clothSprites) EXPECT_TRUE(slot->gameObject().activeSelf());
}

}  // namespace
}  // namespace tf::testing
