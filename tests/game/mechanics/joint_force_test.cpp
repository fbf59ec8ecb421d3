/*
 * Tests for mechanics that watch the reaction force of a hinge: a tooth that breaks off, a baby
 * and a plant that stretch, a crisp packet that tears open and a hand pump that pours water. The
 * force mostly comes from a TestPuller, which pushes the hinged body in each physics step; one
 * test drags the tooth with a finger instead. Fixtures build the object, Push sets the force and
 * advances frames, and the test then reads the mechanic's state, its clips and sounds, or the
 * completions counted through a wired FinalCol. The last tests build mechanics from JSON, checking
 * fields, wired calls and load errors. A push stays on until it is replaced, so later frames still
 * feel it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/flow/level_manager.h"
#include "game/mechanics/conventions.h"
#include "game/mechanics/drag/obj_dragger.h"
#include "game/mechanics/goal_zones/final_col.h"
#include "game/mechanics/joint_force/baby_stretching.h"
#include "game/mechanics/joint_force/hand_pump.h"
#include "game/mechanics/joint_force/hinge_joint_force_down.h"
#include "game/mechanics/joint_force/open_chips.h"
#include "game/mechanics/joint_force/plant_streching.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/content_loader.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animation.h"
#include "platform/render/animator.h"
#include "platform/render/particle_system.h"
#include "sdk/core/number_text.h"
#include "tests/game/mechanics/mechanics_fixture.h"

// Pushes its body with a steady force every physics step, so the hinge holding the body reads
// that force back (a push down reads negative y).
class TestPuller : public tf::Behaviour {
 public:
  // Stays in effect until it is overwritten; a zero vector leaves the body unpushed.
  tf::Vector2 force;
  void FixedUpdate() override {
    if (auto* body = GetComponent<tf::Rigidbody2D>()) body->AddForce(force);
  }
};

namespace tf::testing {
namespace {

// Shared fixture for the hinge mechanics. goal and puller point at the newest goal and the newest
// hinged body, so a test that loops over cases has to renew them in each pass.
class JointForceTest : public MechanicsTest {
 public:
  void SetUp() override {
    MechanicsTest::SetUp();
    MakeScene();
  }

  /// The game scene, a level manager and the goal that wired notifications count on.
  void MakeScene() {
    // The frame runs before the baseline is read, so anything the new scene does at start-up is
    // already in startsBefore and Starts() begins at zero.
    MakeGameScene();
    MakeLevelManager();
    NewGoal();
    Frames(1);
    startsBefore = Mechanics::LevelCompStarts();
  }
  /// A fresh goal, since a FinalCol completes only once.
  void NewGoal() { goal = GameObject::Create("Goal")->AddComponent<FinalCol>(); }
  // Completions since MakeScene took its baseline. Tests that loop take their own earlier reading
  // and compare the difference.
  int Starts() const { return Mechanics::LevelCompStarts() - startsBefore; }
  // Binds to the goal that exists at the time of the call. After NewGoal() a listener has to be
  // made again, or it would notify the old goal.
  WiredCall CountOnGoal() const { return {&goal->gameObject(), "FinalCol", "TriggerData", {}}; }

  /// A weightless body hinged to the world at its centre, carrying T and pushed by a TestPuller.
  template <class T>
  T* MakeHinged(const std::string& name, Vector2 at = {0, 0}) {
    // Builds the body in an order the test depends on: the hinge exists before it is handed to the
    // reader's joint field. The puller member is overwritten here, so Push then acts on this
    // object and no longer on an earlier one.
    GameObject* object = GameObject::Create(name);
    object->transform().SetPosition({at.x, at.y, 0});
    // Without gravity the hinge has nothing but the push to hold, so a push of -20 reads as about
    // -20.
    object->AddComponent<Rigidbody2D>()->gravityScale = 0;
    object->AddComponent<CircleCollider2D>()->radius = 0.5f;
    auto* hinge = object->AddComponent<HingeJoint2D>();
    puller = object->AddComponent<TestPuller>();
    T* reader = object->AddComponent<T>();
    reader->joint = hinge;
    return reader;
  }
  // Sets the force and lets the frames run with it. The force is not cleared afterwards, which the
  // tests use to keep pulling through later Frames or RunFor calls.
  void Push(Vector2 force, int frames = 10) {
    puller->force = force;
    Frames(frames);
  }

  /// A clip player with the two clips of a stretch or a stroke, named `pulled` and `released`.
  Animation* MakeClipPlayer(GameObject& on, const std::string& pulled, const std::string& released) {
    // Adds one clip per pass to a single player: the first pass creates the Animation, the second
    // finds it again. The order matches nameOfAnimations, with the pull clip first and the release
    // clip second.
    for (const std::string& name : {pulled, released}) {
      auto clip = std::make_unique<AnimationClip>();
      clip->SetName(name);
      clip->length = 1;
      clips.push_back(std::move(clip));
      auto* player = on.GetComponent<Animation>() ? on.GetComponent<Animation>() : on.AddComponent<Animation>();
      player->playAutomatically = false;
      // The player receives a raw pointer while the fixture's clips vector owns the clip. The
      // vector may reallocate as it grows, but that moves the unique_ptrs and not the clips, so
      // earlier pointers stay valid.
      player->clips.push_back(clips.back().get());
    }
    return on.GetComponent<Animation>();
  }

  FinalCol* goal = nullptr;
  TestPuller* puller = nullptr;
  std::vector<std::unique_ptr<AnimationClip>> clips;
  int startsBefore = 0;
};

// --- The tooth -------------------------------------------------------------------------------

TEST_F(JointForceTest, ToothBreaksOnlyWhenBothTestsHoldInTheSameFrame) {
  struct Case {
    const char* name;
    bool isUpForce;
    Vector2 push;
    bool breaks;
    Vector2 before = {};  // pushed for a while first, never breaking on its own
  };
  // The tooth keeps its default thresholds here. A pull of (40, -40) has length 56.6 and breaks it
  // while (0, -40) does not, so the length limit lies between the two. The pull (5000, -0.4) is
  // far over that length but fails on direction, because -0.4 is not below the default
  // downwardThreshold of -0.5.
  const Case cases[] = {
      {"hard pull down", false, {0, -60}, true},
      {"hard pull down and aside", false, {40, -40}, true},
      {"weak pull down", false, {0, -40}, false},
      {"sideways, however hard", false, {-5000, 0}, false},
      {"sideways with a trace of down, under the direction threshold", false, {5000, -0.4f}, false},
      {"hard pull up", false, {0, 60}, false},
      {"strong aside, then weak down: never both at once", false, {0, -40}, false, {5000, 0}},
      {"weak down, then hard down", false, {0, -60}, true, {0, -40}},
      {"up force: hard pull up", true, {0, 60}, true},
      {"up force: sideways passes the direction test", true, {60, 0}, true},
      {"up force: hard pull down", true, {0, -60}, false},
      {"up force: weak pull up", true, {0, 40}, false},
      {"up force: weak up, then strong down", true, {0, -5000}, false, {0, 40}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewGoal();
    auto* tooth = MakeHinged<HingeJointForceDown>("Tooth");
    tooth->isUpForce = c.isUpForce;
    tooth->onBreakJointEvent.AddListener(CountOnGoal());
    // A second reference to the hinge, kept by the test. It turns false once the tooth has
    // destroyed the component, which is how a break is recognised.
    Ref<HingeJoint2D> hinge = tooth->joint;
    int before = Starts();
    // For cases without a preliminary push this runs ten frames at zero force, which also shows
    // that an unpulled tooth holds.
    Push(c.before);
    ASSERT_TRUE(hinge);
    Push(c.push);
    EXPECT_EQ(!hinge, c.breaks);
    EXPECT_EQ(Starts() - before, c.breaks ? 1 : 0) << "the break notification fires once";
    // The frame after Destroy lets the old tooth leave the scene before the next case builds one
    // in the same place.
    Destroy(&tooth->gameObject());
    Frames(1);
  }
  EXPECT_EQ(Mechanics::LastCompletion().behaviour, "FinalCol");
}

TEST_F(JointForceTest, ToothLogsTheForceItReadsEveryFrameUntilItBreaks) {
  auto* tooth = MakeHinged<HingeJointForceDown>("Tooth");
  // Ten frames under the push come first, so that the hinge already reports it. The capture starts
  // afterwards and therefore covers exactly one frame, which is why a count of one means one
  // message per frame.
  Push({0, -20});
  LogCapture log;
  Frames(1);
  const Vector2 f = tooth->joint->reactionForce();
  EXPECT_NEAR(f.y, -20, 0.01f) << "a push down on the hinged body reads negative y";
  EXPECT_EQ(tooth->reactionForce, f);
  EXPECT_TRUE(log.Contains(Monetization::FormatNumber(f.y) + " y value " + Monetization::FormatNumber(f.Magnitude()) +
                           " force value of Tooth"));
  EXPECT_EQ(log.Count(LogType::Message, "force value of Tooth"), 1);

  // Breaks the tooth first, then clears the log, so that messages from the frames before the break
  // cannot count against the silence expected afterwards.
  Push({0, -80}, 3);
  ASSERT_FALSE(tooth->joint);
  log.Clear();
  Frames(5);
  EXPECT_EQ(log.Count(LogType::Message, "force value of"), 0) << "a broken tooth is no longer watched";
}

// Here the force comes from dragging instead of a TestPuller, with gravity left on. This checks
// that the reaction to a finger has the sign and size the tooth tests for.
TEST_F(JointForceTest, FingerDraggingTheToothDownPullsItOutButDraggingItAsideDoesNot) {
  struct Case {
    const char* name;
    Vector2 fingerTo;
    bool breaks;
  };
  for (const Case& c : {Case{"down", {0, -3}, true}, Case{"aside", {3, 0}, false}}) {
    SCOPED_TRACE(c.name);
    GameObject* object = GameObject::Create("Tooth");
    auto* body = object->AddComponent<Rigidbody2D>();
    body->mass = 0.1f;
    object->AddComponent<BoxCollider2D>()->size = {1.5f, 1.5f};
    object->AddComponent<ObjDragger>();
    auto* tooth = object->AddComponent<HingeJointForceDown>();
    tooth->joint = object->AddComponent<HingeJoint2D>();
    // Its own weight (about 1 N) must not count as a pull down.
    tooth->downwardThreshold = -5;
    // Both limits are far from the resting load of about 1 N, so the thirty idle frames that
    // follow must leave the hinge in place.
    tooth->breakThreshold = 100;
    Ref<HingeJoint2D> hinge = tooth->joint;
    Frames(30);
    EXPECT_TRUE(hinge) << "resting weight does not pull it out";

    Press({0, 0});
    Frames(1);
    // Moves the finger in ten equal steps of two frames each, so the pull builds up gradually; at
    // i = 5 the downward case is at (0, -1.5).
    for (int i = 1; i <= 10; ++i) {
      MoveTo(c.fingerTo * (i / 10.0f));
      Frames(2);
    }
    // Holds the finger at its end point for a while, so a break that needs a few more frames still
    // counts and the sideways case has time to fail.
    Frames(20);
    EXPECT_EQ(!hinge, c.breaks);
    // Lets go before the object is destroyed, so the next case starts with no finger held down.
    Release(c.fingerTo);
    Frames(1);
    Destroy(object);
    Frames(1);
  }
}

// --- Stretching ------------------------------------------------------------------------------

TEST_F(JointForceTest, BabyAndPlantStretchOnceInTheirOwnSenseAndOnlyTheBabyTears) {
  // The same breakThreshold works in opposite ways for the two. The baby stretches under a
  // downward pull below 50 and tears above it, so -30 stretches and -80 tears. The plant needs an
  // upward pull above 50, so 80 stretches it and 30 does nothing; it never tears in these cases.
  enum Kind { Baby, Plant };
  struct Case {
    const char* name;
    Kind kind;
    Vector2 force;
    bool stretches;
    bool tears;
  };
  // Both with breakThreshold 50 and downwardThreshold -0.5.
  const Case cases[] = {
      {"baby, moderate pull down", Baby, {0, -30}, true, false},
      {"baby, strong pull down", Baby, {0, -80}, false, true},
      {"baby, strong pull up", Baby, {0, 80}, false, false},
      {"baby, moderate pull up", Baby, {0, 30}, false, false},
      {"plant, strong pull up", Plant, {0, 80}, true, false},
      {"plant, moderate pull up", Plant, {0, 30}, false, false},
      {"plant, strong pull down", Plant, {0, -80}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewGoal();
    // The cast gives both branches of the conditional the common base type, without which the two
    // unrelated pointer types would not compile.
    StretchingJoint* reader = c.kind == Baby ? static_cast<StretchingJoint*>(MakeHinged<BabyStretching>("Baby"))
                                             : MakeHinged<PlantStreching>("Plant");
    // The completion notification belongs to the baby; for a plant the cast yields null and
    // nothing is wired.
    if (auto* baby = dynamic_cast<BabyStretching*>(reader)) baby->onCompleteEvent.AddListener(CountOnGoal());
    reader->breakThreshold = 50;
    reader->downwardThreshold = -0.5f;
    reader->stretchAnimation = MakeClipPlayer(reader->gameObject(), "Stretch", "SnapBack");
    reader->nameOfAnimations = {"Stretch", "SnapBack"};
    Ref<HingeJoint2D> hinge = reader->joint;
    int before = Starts();
    // Thirty frames are half a second of the one-second clip. Played once, the clip stands near
    // 0.5 s, whereas a restart in every frame would hold it near zero; the 0.4 s check below tells
    // these apart.
    Push(c.force, 30);
    EXPECT_EQ(reader->isStretched, c.stretches);
    EXPECT_EQ(reader->stretchAnimation->IsPlaying("Stretch"), c.stretches);
    if (c.stretches) {
      EXPECT_GT(reader->stretchAnimation->time(), 0.4f) << "played once, not restarted every frame";
    }
    EXPECT_EQ(!hinge, c.tears);
    EXPECT_EQ(Starts() - before, c.tears ? 1 : 0);
    Destroy(&reader->gameObject());
    Frames(1);
  }
}

// Both of the baby's comparisons are strict: a force equal to breakThreshold is neither below it,
// to stretch, nor above it, to tear.
TEST_F(JointForceTest, BabyPulledExactlyAtItsThresholdNeitherStretchesNorTears) {
  auto* baby = MakeHinged<BabyStretching>("Baby");
  baby->onCompleteEvent.AddListener(CountOnGoal());
  baby->downwardThreshold = -0.5f;
  // A huge limit keeps the baby from tearing while the force is being measured.
  baby->breakThreshold = 1e9f;
  baby->stretchAnimation = MakeClipPlayer(baby->gameObject(), "Stretch", "SnapBack");
  baby->nameOfAnimations = {"Stretch", "SnapBack"};
  Push({0, -30});
  // Pin the threshold to the very force the hinge reads while the push holds.
  const float reading = baby->joint->reactionForce().Magnitude();
  Frames(3);
  // Has to be exact equality. If the reading drifted by even one bit, the pinned threshold would
  // no longer test the boundary.
  ASSERT_EQ(baby->joint->reactionForce().Magnitude(), reading) << "a steady push reads the same every step";
  // The measuring push was below the huge limit and so stretched the baby. The flag and the clip
  // are reset, otherwise the check after the next thirty frames would see that earlier stretch.
  baby->isStretched = false;
  baby->stretchAnimation->Stop();
  baby->breakThreshold = reading;
  Frames(30);
  EXPECT_FALSE(baby->isStretched);
  EXPECT_TRUE(baby->joint);
  EXPECT_EQ(Starts(), 0);

  // The same baby, a later and stronger pull: it tears and completes through its notification.
  Push({0, -80}, 3);
  EXPECT_FALSE(baby->joint);
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Mechanics::LastCompletion().behaviour, "FinalCol");
}

// Release plays the second clip at once but leaves isStretched set for 0.2 s. While the flag is
// set no new stretch starts, so the snap back is not cut off by a pull that is still held.
TEST_F(JointForceTest, ReleaseSnapsBackAndAllowsTheNextStretchOnlyAfterAFifthOfASecond) {
  auto* plant = MakeHinged<PlantStreching>("Plant");
  plant->breakThreshold = 50;
  plant->downwardThreshold = -0.5f;
  Animation* player = MakeClipPlayer(plant->gameObject(), "Grow", "Shrink");
  plant->stretchAnimation = player;
  plant->nameOfAnimations = {"Grow", "Shrink"};
  plant->releasePlant();
  EXPECT_FALSE(player->isPlaying()) << "a tap that never stretched it does not snap it back";
  Push({0, 80});
  ASSERT_TRUE(player->IsPlaying("Grow"));

  plant->releasePlant();
  EXPECT_TRUE(player->IsPlaying("Shrink"));
  Frames(6);  // 0.1 s: still pulled, but the snap back has not finished
  EXPECT_TRUE(plant->isStretched);
  EXPECT_TRUE(player->IsPlaying("Shrink"));
  // Fifteen frames, or 0.25 s, have now passed since the release. The flag has cleared, and the
  // force of 80 that Push left in place has stretched the plant again.
  Frames(9);  // past 0.2 s: the pull still holds, so it stretches again
  EXPECT_TRUE(player->IsPlaying("Grow"));
  EXPECT_TRUE(plant->isStretched);

  // Wired from level data, a press can stretch it too; twice in a row plays once.
  puller->force = {};
  // The force was zeroed directly, without Push, so no frames ran before this release. With no
  // pull left, 0.3 s is enough for the flag to clear and stay clear.
  plant->releasePlant();
  RunFor(0.3);
  EXPECT_FALSE(plant->isStretched);
  plant->StretchPlant();
  Frames(6);
  plant->StretchPlant();
  // The clip stands at the six frames since the first call. Had the second call restarted it, the
  // time would be zero.
  EXPECT_NEAR(player->time(), 0.1f, 0.02f);
}

// Built by code, a stretcher short of clips plays the ones it has and reads nothing past them.
TEST_F(JointForceTest, StretcherBuiltShortOfClipsReadsNothingOutOfRange) {
  auto* baby = MakeHinged<BabyStretching>("Baby");
  baby->breakThreshold = 50;
  baby->downwardThreshold = -0.5f;
  baby->stretchAnimation = MakeClipPlayer(baby->gameObject(), "Stretch", "SnapBack");
  baby->nameOfAnimations = {"Stretch"};
  Push({0, -30});
  // The release clip would be entry 1 of a list that holds one name. Repeated releases must leave
  // the list alone and the stretch clip running.
  for (int i = 0; i < 3; ++i) baby->releasePlant();
  EXPECT_TRUE(baby->stretchAnimation->IsPlaying("Stretch")) << "the clip it has still plays";
}

// --- The crisp packet ------------------------------------------------------------------------

class OpenChipsTest : public JointForceTest {
 public:
  // Calls the base fixture's SetUp and skips JointForceTest's, because MakePacket restarts the
  // engine and builds the scene itself.
  void SetUp() override {
    MechanicsTest::SetUp();
    tearClip.SetName("Tear");
    tearClip.length = 2;
    // Both states share one clip, so "Closed" differs from "Tear" by state alone. It gives the
    // pinning test another state to move the animator into.
    controller.states = {AnimatorState{"Tear", &tearClip, 1}, AnimatorState{"Closed", &tearClip, 1}};
    controller.defaultState = "Tear";
  }
  /// The packet in a scene whose frames last `frameSeconds`.
  OpenChips* MakePacket(double frameSeconds) {
    // Restarting the engine is what allows a different frame length per call. Objects from an
    // earlier packet must not be used afterwards; MakeScene renews the goal and MakeHinged the
    // puller, while the clip and controller live in the fixture and carry over.
    Engine::Shutdown();
    Engine::Initialize({.virtualFrameDelta = frameSeconds});
    MakeScene();
    GameObject* art = GameObject::Create("PacketArt");
    auto* animator = art->AddComponent<Animator>();
    animator->controller = &controller;
    auto* chips = MakeHinged<OpenChips>("Packet");
    chips->openPackAnim = animator;
    chips->animationName = "Tear";
    chips->breakThreshold = 0.1f;
    chips->downwardThreshold = -0.01f;
    auto* sound = chips->gameObject().AddComponent<AudioSource>();
    sound->playOnAwake = false;
    sound->clip = AudioClip::Load("sounds/whoosh.wav");
    chips->tearSound = sound;
    // Gives the packet time to start and freeze its animator, so callers can check the resting
    // state right away.
    Frames(2);
    return chips;
  }

  AnimationClip tearClip;
  AnimatorController controller;
};

// currentTime runs from 0 (closed) to 1 (open) and is written to the animator as normalized time.
// With this pull it grows by 1 per second, so the two-second clip is covered in one second.
TEST_F(OpenChipsTest, PacketOpensOneClipLengthPerSecondAtMinusFiveHundredthsWhateverTheFrameRate) {
  for (double fps : {30.0, 60.0, 144.0}) {
    SCOPED_TRACE(fps);
    OpenChips* chips = MakePacket(1 / fps);
    Animator* animator = chips->openPackAnim;
    EXPECT_EQ(animator->normalizedTime(), 0) << "frozen on its first frame";
    EXPECT_EQ(animator->speed, 0);
    RunFor(0.5);
    EXPECT_EQ(chips->currentTime, 0) << "resting, it never opens on its own";

    // The length is about 0.304, over the limit of 0.1, and y is -0.05, below -0.01, so both tests
    // pass. The downward part alone would be too short.
    Push({0.3f, -0.05f}, 3);  // |F| is above breakThreshold through the sideways part
    // Progress is measured from here and not from zero, so the frames the hinge needs to report
    // the push do not matter. At 30 fps one frame is worth about 0.033, so the tolerance of 0.01
    // catches even a single frame too many or too few.
    const float start = chips->currentTime;
    RunFor(0.5);
    EXPECT_NEAR(chips->currentTime - start, 0.5f, 0.01f);
    EXPECT_NEAR(animator->normalizedTime(), chips->currentTime, 1e-5f);
    EXPECT_EQ(animator->speed, 0) << "the tear is scrubbed, it never runs on its own";
    EXPECT_TRUE(chips->tearSound->isPlaying());

    // Together with the previous half second this is more pull than the packet needs, so the exact
    // 1 shows that progress is clamped.
    RunFor(1.0);
    EXPECT_EQ(chips->currentTime, 1) << "it stops fully open";
    EXPECT_EQ(animator->normalizedTime(), 1);
  }
}

TEST_F(OpenChipsTest, PacketIgnoresPullsThatFailEitherTestAndKeepsItsProgress) {
  OpenChips* chips = MakePacket(1 / 60.0);
  Push({0.3f, -0.05f}, 12);
  ASSERT_GT(chips->currentTime, 0.1f);
  struct Case {
    const char* name;
    Vector2 force;
  };
  // Each pull fails one test and passes the other: (0, -0.05) points down but its length is under
  // 0.1, while the two pulls of 5 are long enough but have no downward part.
  for (const Case& c : {Case{"too weak", {0, -0.05f}}, Case{"upwards", {0, 5}}, Case{"sideways", {5, 0}}}) {
    SCOPED_TRACE(c.name);
    Push(c.force, 2);  // until the hinge reads the new push
    // Read after the two settling frames, since the packet may still advance on the old pull until
    // the hinge reports the new one.
    const float before = chips->currentTime;
    Frames(30);
    EXPECT_EQ(chips->currentTime, before);
  }
}

// gameEnd silences the packet without stopping it: the sound ends and does not restart, while
// currentTime goes on following the pull.
TEST_F(OpenChipsTest, NoTearSoundAfterTheGameHasEnded) {
  OpenChips* chips = MakePacket(1 / 60.0);
  Push({0.3f, -0.05f}, 12);
  ASSERT_TRUE(chips->tearSound->isPlaying());
  chips->gameEnd();
  EXPECT_FALSE(chips->tearSound->isPlaying());
  const float opened = chips->currentTime;
  RunFor(2.0);  // longer than the sound, so it would have started again
  EXPECT_FALSE(chips->tearSound->isPlaying());
  EXPECT_GT(chips->currentTime, opened) << "the packet still follows the pull";
}

// Fully open and still pulled, the packet keeps its frozen last frame; whatever moves the
// animator off it is undone on the next frame, as when it was played again every frame.
TEST_F(OpenChipsTest, APinnedPacketTakesItsAnimatorBackToTheOpenFrame) {
  struct Case {
    const char* name;
    std::function<void(Animator&)> disturb;
  };
  const std::vector<Case> cases{
      {"another state", [](Animator& a) { a.Play("Closed", 0, 0); }},
      {"an earlier frame", [](Animator& a) { a.Play("Tear", 0, 0.25f); }},
      {"running again", [](Animator& a) { a.SetSpeed(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenChips* chips = MakePacket(1 / 60.0);
    // 150 frames are 2.5 s, well past the one second needed, so the packet is pinned at 1. The
    // pull stays on during the disturbance and the frames after it.
    Push({0.3f, -0.05f}, 150);
    ASSERT_EQ(chips->currentTime, 1);
    Animator& animator = *chips->openPackAnim;
    c.disturb(animator);
    Frames(3);
    EXPECT_TRUE(animator.IsInState("Tear"));
    EXPECT_EQ(animator.normalizedTime(), 1);
    EXPECT_EQ(animator.speed, 0);
  }
}

// --- The hand pump ---------------------------------------------------------------------------

class HandPumpTest : public JointForceTest {
 public:
  void SetUp() override {
    JointForceTest::SetUp();
    // The goal needs two counts, one for each water object, so completion comes with the second
    // finished pour.
    goal->Compcounter = 2;
    pump = MakeHinged<HandPump>("Pump");
    // MakeHinged has already filled in the joint. It is cleared and the object switched off and
    // on, so that a joint found later can only come from the pump's own lookup.
    pump->joint = nullptr;  // the pump finds its own hinge
    pump->gameObject().SetActive(false);
    pump->gameObject().SetActive(true);
    handle = pump->gameObject().AddComponent<ObjDragger>();
    pump->objDragger = handle;
    pump->finalCol = goal;
    pump->pumpAnimation = MakeClipPlayer(pump->gameObject(), "PumpDown", "PumpUp");
    pump->nameOfAnimations = {"PumpDown", "PumpUp"};
    pump->waterFalling = pump->gameObject().AddComponent<ParticleSystem>();
    pump->waterFalling->playOnAwake = false;
    pump->PumpSound = MakeSound("sounds/pop.wav");
    pump->waterSound = MakeSound("sounds/whoosh.wav");
    // Two water objects with three drops each. The drops are hidden one by one as well as through
    // their parent, so that showing the parent does not reveal them all at once.
    for (int w = 0; w < 2; ++w) {
      GameObject* water = GameObject::Create("Water" + std::to_string(w));
      for (int d = 0; d < 3; ++d) GameObject::Create("Drop")->transform().SetParent(&water->transform());
      for (int d = 0; d < 3; ++d) water->transform().GetChild(d)->gameObject().SetActive(false);
      water->SetActive(false);
      pump->allWater.push_back(water);
    }
    // Stands in for a finger holding the handle; the pump ignores its hinge while this is false.
    handle->Dragg = true;
  }
  AudioSource* MakeSound(const std::string& clip) {
    auto* source = GameObject::Create("Sound")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = AudioClip::Load(clip);
    return source;
  }
  // Counts each drop's own active flag, so the result does not depend on whether the parent water
  // is shown.
  int DropsShown(int water) const {
    int shown = 0;
    Transform& t = pump->allWater[water]->transform();
    for (int d = 0; d < t.childCount(); ++d) shown += t.GetChild(d)->gameObject().activeSelf();
    return shown;
  }
  void Down() { Push({0, -5}, 5); }
  void Up() { Push({0, 5}, 5); }

  HandPump* pump = nullptr;
  ObjDragger* handle = nullptr;
};

// isDownAnimPlayed is the latch between strokes: a down stroke sets it, which blocks another until
// an up stroke clears it. Each accepted down stroke raises waterCounter and pours one water
// object.
TEST_F(HandPumpTest, StrokesAlternateDownAndUpAndEachDownStrokePoursTheNextWater) {
  ASSERT_TRUE(pump->joint) << "found on its own object";
  Down();
  EXPECT_TRUE(pump->pumpAnimation->IsPlaying("PumpDown"));
  EXPECT_TRUE(pump->PumpSound->isPlaying());
  EXPECT_TRUE(pump->waterFalling->isEmitting());
  EXPECT_TRUE(pump->waterSound->isPlaying());
  EXPECT_TRUE(pump->allWater[0]->activeSelf());
  EXPECT_EQ(pump->waterChildCount, 3);
  EXPECT_LT(DropsShown(0), 3) << "drops appear one by one";
  Down();  // holding it down is still one stroke
  // The drops appear over several frames after the stroke, and the goal is counted when the pour
  // has finished, so the checks have to wait.
  Frames(10);
  EXPECT_EQ(pump->waterCounter, 1);
  EXPECT_EQ(DropsShown(0), 3);
  EXPECT_EQ(goal->counter, 1) << "the finished pour counts once";
  EXPECT_FALSE(pump->allWater[1]->activeSelf());

  Up();
  EXPECT_TRUE(pump->pumpAnimation->IsPlaying("PumpUp"));
  EXPECT_FALSE(pump->isDownAnimPlayed);
  // Stops the clip on purpose; if the second up stroke played it again, the player would be
  // running afterwards.
  pump->pumpAnimation->Stop();
  Up();
  EXPECT_FALSE(pump->pumpAnimation->isPlaying()) << "two up strokes in a row play once";

  Down();
  EXPECT_EQ(pump->waterCounter, 2);
  Frames(20);
  EXPECT_EQ(DropsShown(1), 3);
  EXPECT_EQ(goal->counter, 2);
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Mechanics::LastCompletion().behaviour, "FinalCol");
}

// waterCounter counts strokes, not pours, and goes on rising past the two entries of allWater. It
// must therefore be checked against the list before it is used to pick a water object.
TEST_F(HandPumpTest, StrokesBeyondTheWaterStillPumpButPourNothing) {
  for (int stroke = 0; stroke < 4; ++stroke) {
    Down();
    // Lets each pour finish before the handle goes up and down again.
    Frames(20);
    Up();
  }
  EXPECT_EQ(pump->waterCounter, 4);
  EXPECT_EQ(goal->counter, 2) << "two water objects, two pours";
  EXPECT_EQ(Starts(), 1);
  // Silences the earlier strokes, so a playing sound after the next one must have been started by
  // it.
  pump->PumpSound->Stop();
  Down();
  EXPECT_TRUE(pump->PumpSound->isPlaying()) << "a dry stroke still sounds";
  EXPECT_TRUE(pump->pumpAnimation->IsPlaying("PumpDown"));
  EXPECT_EQ(pump->waterCounter, 5);
}

TEST_F(HandPumpTest, PumpDoesNothingWhileItsHandleIsNotDragged) {
  handle->Dragg = false;
  for (int i = 0; i < 3; ++i) {
    // A hundred times the force of Down and Up, so a lack of strength cannot be the reason that
    // nothing happens.
    Push({0, -500}, 5);
    Push({0, 500}, 5);
  }
  EXPECT_EQ(pump->waterCounter, 0);
  EXPECT_FALSE(pump->isDownAnimPlayed);
  EXPECT_FALSE(pump->pumpAnimation->isPlaying());
  EXPECT_FALSE(pump->allWater[0]->activeSelf());
}

TEST_F(HandPumpTest, AnyUpwardForceAboveTheUpThresholdIsAnUpStroke) {
  // upBreakThreshold -0.1 lets every length pass, so only F.y decides.
  struct Case {
    float up;
    bool upStroke;
  };
  // The default upThreshold lies between 0.05 and 0.2, as the first leaves the latch set and the
  // second clears it. The value 50 shows that there is no upper limit in this range.
  for (Case c : {Case{0.05f, false}, Case{0.2f, true}, Case{50, true}}) {
    SCOPED_TRACE(c.up);
    Down();
    ASSERT_TRUE(pump->isDownAnimPlayed);
    Push({0, c.up}, 5);
    EXPECT_EQ(!pump->isDownAnimPlayed, c.upStroke);
    // In the 0.05 case the latch is still set; this clears it so that the next Down counts as a
    // new stroke.
    Up();
  }
}

// --- Level data ------------------------------------------------------------------------------

TEST_F(JointForceTest, LevelDataSetsEveryFieldAndWiresEveryPublicOperation) {
  // A reference such as "#pump" names an object, and the field's type decides which of its
  // components is taken. The pump refers to the goal and the water before they are declared, so
  // order in the list must not matter. The pump is given no joint, and the tooth no
  // downwardThreshold, to check the lookup and the default.
  const char* json = R"({"objects": [
    {"id": "pump", "name": "Pump", "components": [
      {"type": "Rigidbody2D"}, {"type": "BoxCollider2D"}, {"type": "HingeJoint2D"}, {"type": "ObjDragger"},
      {"type": "Animation", "playAutomatically": false},
      {"type": "ParticleSystem", "playOnAwake": false},
      {"type": "AudioSource", "playOnAwake": false},
      {"type": "HandPump", "downwardThreshold": -20, "downBreakThreshold": 21, "upThreshold": 22,
       "upBreakThreshold": 23, "objDragger": "#pump", "finalCol": "#goal", "allWater": ["#water"],
       "pumpAnimation": "#pump", "nameOfAnimations": ["Down", "Up"], "waterFalling": "#pump",
       "waterSound": "#pump", "PumpSound": "#pump"}]},
    {"id": "goal", "name": "Bucket", "components": [{"type": "FinalCol", "Compcounter": 3}]},
    {"id": "water", "name": "Water", "active": false},
    {"id": "plant", "name": "Plant", "components": [
      {"type": "Rigidbody2D"}, {"type": "HingeJoint2D"}, {"type": "Animation", "playAutomatically": false},
      {"type": "PlantStreching", "joint": "#plant", "breakThreshold": 7, "downwardThreshold": 0.5,
       "stretchAnimation": "#plant", "nameOfAnimations": ["Grow", "Shrink"]}]},
    {"id": "packet", "name": "Packet", "components": [
      {"type": "Rigidbody2D"}, {"type": "HingeJoint2D"}, {"type": "Animator"}, {"type": "AudioSource", "playOnAwake": false},
      {"type": "OpenChips", "joint": "#packet", "breakThreshold": 0.1, "downwardThreshold": -0.01,
       "openPackAnim": "#packet", "animationName": "Tear", "tearSound": "#packet"}]},
    {"id": "tooth", "name": "Tooth", "components": [
      {"type": "Rigidbody2D"}, {"type": "HingeJoint2D"},
      {"type": "HingeJointForceDown", "joint": "#tooth", "isUpForce": true, "breakThreshold": 9,
       "onBreakJointEvent": [
         {"target": "#plant", "component": "PlantStreching", "method": "StretchPlant"},
         {"target": "#plant", "component": "PlantStreching", "method": "releasePlant"},
         {"target": "#packet", "component": "OpenChips", "method": "gameEnd"},
         {"target": "#pump", "component": "HandPump", "method": "upHandPump"}]}]},
    {"id": "baby", "name": "Baby", "components": [
      {"type": "Rigidbody2D"}, {"type": "HingeJoint2D"}, {"type": "Animation", "playAutomatically": false},
      {"type": "BabyStretching", "joint": "#baby", "isStretched": true, "stretchAnimation": "#baby",
       "nameOfAnimations": ["Lift", "Drop"], "onCompleteEvent": [
        {"target": "#baby", "component": "BabyStretching", "method": "MakeStretchFalse"}]}]}
  ]})";
  // Starts before the build, so the final count of zero errors covers loading as well as the wired
  // calls.
  LogCapture log;
  BuildResult built = ContentLoader::Build(nlohmann::json::parse(json), "joint_force.json", SceneManager::GetActiveScene());
  ASSERT_TRUE(built.ok()) << (built.errors.empty() ? "" : built.errors.front());
  // A missing name is recorded as a failure, and the first root is returned so that the reference
  // is still valid.
  auto find = [&](const char* name) -> GameObject& {
    for (GameObject* root : built.roots)
      if (root->name() == name) return *root;
    ADD_FAILURE() << name;
    return *built.roots.front();
  };
  auto* pump = find("Pump").GetComponent<HandPump>();
  EXPECT_EQ(pump->joint.get(), find("Pump").GetComponent<HingeJoint2D>());
  EXPECT_EQ(pump->upBreakThreshold, 23);
  EXPECT_EQ(pump->finalCol->Compcounter, 3);
  ASSERT_EQ(pump->allWater.size(), 1u);
  EXPECT_EQ(pump->nameOfAnimations[1], "Up");
  EXPECT_TRUE(pump->PumpSound && pump->waterSound && pump->waterFalling && pump->objDragger);
  auto* plant = find("Plant").GetComponent<PlantStreching>();
  EXPECT_EQ(plant->downwardThreshold, 0.5f);
  EXPECT_TRUE(plant->stretchAnimation);
  auto* packet = find("Packet").GetComponent<OpenChips>();
  EXPECT_EQ(packet->animationName, "Tear");
  EXPECT_TRUE(packet->openPackAnim && packet->tearSound);
  auto* tooth = find("Tooth").GetComponent<HingeJointForceDown>();
  EXPECT_TRUE(tooth->isUpForce);
  EXPECT_EQ(tooth->downwardThreshold, -0.5f) << "defaults stay where level data is silent";

  auto* baby = find("Baby").GetComponent<BabyStretching>();
  ASSERT_TRUE(baby->isStretched);
  // Set by hand so that the wired upHandPump has a latch to clear; without it the later check
  // would pass even if the call never arrived.
  pump->isDownAnimPlayed = true;
  // Invoked directly, with no pull and no frames. The order in the data matters: StretchPlant has
  // to come first, because releasePlant does nothing to an unstretched plant.
  tooth->onBreakJointEvent.Invoke();
  baby->onCompleteEvent.Invoke();
  EXPECT_FALSE(baby->isStretched);
  EXPECT_TRUE(plant->isStretched);
  // The release has scheduled the reset, but no time has passed, so the plant still counts as
  // stretched while the call is pending.
  EXPECT_TRUE(plant->IsInvoking("MakeStretchFalse"));
  EXPECT_TRUE(packet->isGameEnd);
  EXPECT_FALSE(pump->isDownAnimPlayed);
  EXPECT_EQ(log.Count(LogType::Error), 0);
}

// Content that leaves a mechanic without its clips is refused at load.
TEST_F(JointForceTest, ContentWithoutTheClipsAMechanicPlaysIsRefusedAtLoad) {
  // Each refused case lacks one requirement: two clip names or an animation player. The stretcher
  // errors name StretchingJoint and not the concrete type, as the baby and the plant share that
  // check.
  const struct {
    const char* name;
    std::string mechanic, error;  // error "" when the document loads
  } cases[] = {
      {"a stretcher with both clips",
       R"({"type": "BabyStretching", "stretchAnimation": "#m", "nameOfAnimations": ["A", "B"]})", ""},
      {"a stretcher with one clip",
       R"({"type": "PlantStreching", "stretchAnimation": "#m", "nameOfAnimations": ["A"]})",
       "force.json: Mechanic/StretchingJoint: expected at least 2 entries in \"nameOfAnimations\", found 1"},
      {"a stretcher without a player", R"({"type": "BabyStretching", "nameOfAnimations": ["A", "B"]})",
       "force.json: Mechanic/StretchingJoint: expected \"stretchAnimation\" to name an Animation"},
      {"a pump without clips", R"({"type": "HandPump", "pumpAnimation": "#m"})",
       "force.json: Mechanic/HandPump: expected at least 2 entries in \"nameOfAnimations\", found 0"},
      {"a pump without a player", R"({"type": "HandPump", "nameOfAnimations": ["Down", "Up"]})",
       "force.json: Mechanic/HandPump: expected \"pumpAnimation\" to name an Animation"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The mechanic is inserted as the last component of an object that already has an Animation.
    // "#m" therefore resolves to a real player, and a case without a player fails because the
    // field is absent.
    ExpectContent(R"({"id": "m", "name": "Mechanic", "components": [
            {"type": "Rigidbody2D"}, {"type": "HingeJoint2D"},
            {"type": "Animation", "playAutomatically": false}, )" + c.mechanic + "]}", "force.json", c.error);
  }
}

}  // namespace
}  // namespace tf::testing
