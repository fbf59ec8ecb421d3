// The story switch, the two milk levels, the feeder and the paid flush.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/mechanics/goal_zones/final_col.h"
#include "game/mechanics/scripted/baby_feeder.h"
#include "game/mechanics/scripted/comport_flush.h"
#include "game/mechanics/scripted/cow_scene.h"
#include "game/mechanics/scripted/flush_btn.h"
#include "game/mechanics/scripted/milk_bowl.h"
#include "game/mechanics/scripted/milk_down.h"
#include "game/mechanics/scripted/milk_down_three.h"
#include "game/mechanics/scripted/milk_out_bucket.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/debug.h"
#include "platform/engine/lifecycle.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"
#include "tests/game/mechanics/scripted_fixture.h"

namespace tf::testing {
namespace {

// Euler angles read in [0, 360); compares them the short way round.
float AngleGap(float a, float b) {
  // For 359 and 1 the raw difference is 358, and 360 - 358 gives the true gap of 2. For 310 and
  // -50 it is 360, which fmod folds to 0.
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

AudioSource* MakeSound(GameObject* on, const std::string& clip, bool loop = false) {
  auto* source = on->AddComponent<AudioSource>();
  // With no automatic start, a playing source proves that the mechanic started it.
  source->playOnAwake = false;
  source->loop = loop;
  source->clip = AudioClip::Load(clip);
  return source;
}

// --- The cow's story switch ---------------------------------------------------------------------

class CowSceneTest : public ScriptedTest {
 public:
  void SetUp() override {
    ScriptedTest::SetUp();
    story = GameObject::Create("Story");
    play = GameObject::Create("Play");
    cowPlay = MakeHidden("CowPlay");
    // The box reaches 1.5 units each way from the origin, so a release at (0.5, 0.5) is still on
    // the cow and one at (5, 8) is not.
    GameObject* cowObject = MakeTriggerBox("Cow", {0, 0}, {3, 3});
    cow = cowObject->AddComponent<CowScene>();
    cow->StoryScene = story;
    cow->PlayScene = play;
    cow->CowPlayScene = cowPlay;
    // Set to true so the tests can see the tap clear it.
    level->HaveToShow = true;
    Frames(1);
  }
  // Press and release go into separate frames, so the game handles one before the other arrives.
  void Tap(Vector2 at, Vector2 releaseAt) {
    Press(at);
    Frames(1);
    Release(releaseAt);
    Frames(1);
  }

  GameObject* story = nullptr;
  GameObject* play = nullptr;
  GameObject* cowPlay = nullptr;
  CowScene* cow = nullptr;
};

TEST_F(CowSceneTest, TapSwitchesToTheCowsPlaySceneAfterTheFlashAndReportsTheStart) {
  struct Case {
    const char* name;
    bool fromSelection;
    bool withController;
    std::vector<std::string> expected;  // empty: nothing sent
  };
  // The level number has two sources: 7 comes from the VisibleLevels preference and 4 from the
  // controller's lvlnum. They differ so that reading the wrong one fails the case.
  const Case cases[] = {
      {"main progression", false, true, {"Main", "Level_7", "Start"}},
      {"from the selection screen", true, true, {"Selection", "Level_4", "Start"}},
      {"from the selection screen without a controller", true, false, {}},
  };
  // All cases share one scene, so each pass first puts back what the previous tap switched.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    recording.events.clear();
    story->SetActive(true);
    play->SetActive(true);
    cowPlay->SetActive(false);
    level->HaveToShow = true;
    PlayerPrefs::SetInt("VisibleLevels", 7);
    controller->lvlnum = 4;
    SplashObj::FromSelection = c.fromSelection;
    // Only the static pointer is cleared; the controller object lives on and is put back at the
    // end of the pass for the next case and the teardown.
    _MainController* saved = _MainController::instance;
    if (!c.withController) _MainController::instance = nullptr;

    LogCapture log;
    Tap({0, 0}, {0.5f, 0.5f});
    RunFor(0.6);  // 0.1 s settle + most of the 0.6 s flash
    EXPECT_FALSE(level->HaveToShow);
    EXPECT_TRUE(story->activeSelf());
    EXPECT_TRUE(recording.events.empty());

    // This brings the total to 0.8 s, just past the 0.7 s of settle and flash, so the two waits
    // bracket the moment of the switch.
    RunFor(0.2);
    EXPECT_FALSE(story->activeSelf());
    EXPECT_FALSE(play->activeSelf());
    EXPECT_TRUE(cowPlay->activeSelf());
    // The log line is expected in all three cases, even the one that sends no event.
    EXPECT_EQ(log.Count(LogType::Message, "Start event sent"), 1);
    if (c.expected.empty()) {
      EXPECT_TRUE(recording.events.empty());
    } else {
      ASSERT_EQ(recording.events.size(), 1u);
      EXPECT_EQ(recording.events[0].type, AnalyticsType::GameData);
      EXPECT_EQ(recording.events[0].parameters, c.expected);
    }
    _MainController::instance = saved;
  }
}

TEST_F(CowSceneTest, AReleaseAwayFromTheCowIsNoTap) {
  Tap({0, 0}, {5, 8});
  // One second outlasts the 0.7 s a real tap needs, so a delayed switch would show here.
  RunFor(1);
  EXPECT_TRUE(story->activeSelf());
  EXPECT_FALSE(cowPlay->activeSelf());
  EXPECT_TRUE(recording.events.empty());
}

// --- The milk bowl and its udder ----------------------------------------------------------------

class MilkBowlTest : public ScriptedTest {
 public:
  // The bowl is built inactive and switched on last, so it wakes with its count, drops and hints
  // already in place. `drop` and `bowlObject` always refer to the latest bowl.
  MilkBowl* MakeBowl(int drops, int count = 200) {
    bowlObject = GameObject::Create("Bowl");
    bowlObject->SetActive(false);
    MilkBowl* bowl = bowlObject->AddComponent<MilkBowl>();
    bowl->count = count;
    drop.clear();
    for (int i = 0; i < drops; ++i) {
      drop.push_back(MakeHidden("Drop" + std::to_string(i)));
      bowl->MilkInBowl.push_back(drop.back());
    }
    // The two hints start the opposite way round from what the tests expect, so waking the bowl
    // has to switch both.
    bowl->MilkHint = MakeHidden("MilkHint");
    bowl->NoseHint = GameObject::Create("NoseHint");
    bowl->NextBtn = MakeHidden("Next");
    bowlObject->SetActive(true);
    return bowl;
  }
  int Shown() const {
    int n = 0;
    for (GameObject* d : drop) n += d->activeSelf() ? 1 : 0;
    return n;
  }
  GameObject* bowlObject = nullptr;
  std::vector<GameObject*> drop;
};

TEST_F(MilkBowlTest, SqueezesRevealDropsFromTheEndAndTheSqueezeAfterTheLastDropFinishesTheStep) {
  struct Case {
    const char* name;
    int drops;
    int count;
    // A squeeze covers the 20 indices below count, then lowers count by 20. With 50 drops and
    // count 200, the eighth squeeze starts at count 60 and covers 59 down to 40, of which 40 to 49
    // exist, so 10 show. The next two cover 39 to 20 and 19 to 0, giving 30 and 50.
    std::vector<int> shownAfterEachSqueeze;  // the squeeze after the last entry finishes the step
  };
  const Case cases[] = {
      {"200 drops, 20 a squeeze", 200, 200, {20, 40, 60, 80, 100, 120, 140, 160, 180, 200}},
      // While count is above the last index nothing shows.
      {"50 drops", 50, 200, {0, 0, 0, 0, 0, 0, 0, 10, 30, 50}},
      // A count off the 20-step grid goes below 0 with drops left: the rest show, none read before the list.
      {"count 30", 20, 30, {10, 20}},
  };
  // With 20 drops and count 30, the first squeeze covers 29 to 10 and shows 10 drops. The second
  // would run from 9 to -10 and must stop at index 0, showing all 20.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case finished its step, which hid the drag handle and showed the particles, so
    // both are reset.
    dragger->SetActive(true);
    controller->FinalPar->SetActive(false);
    MilkBowl* bowl = MakeBowl(c.drops, c.count);
    EXPECT_TRUE(bowl->MilkHint->activeSelf());
    EXPECT_FALSE(bowl->NoseHint->activeSelf());
    for (size_t i = 0; i < c.shownAfterEachSqueeze.size(); ++i) {
      bowl->MilkAct();
      EXPECT_EQ(Shown(), c.shownAfterEachSqueeze[i]) << "squeeze " << i + 1;
    }
    // Onetime stays true while the step is open, even when every drop is already showing; it takes
    // one more squeeze to clear it.
    EXPECT_TRUE(bowl->Onetime);
    EXPECT_TRUE(dragger->activeSelf());

    bowl->MilkAct();
    EXPECT_FALSE(bowl->Onetime);
    EXPECT_FALSE(dragger->activeSelf());
    EXPECT_TRUE(controller->FinalPar->activeSelf());
    // The button must still be hidden right after the finish and visible 0.15 s later, which pins
    // down a short delay.
    EXPECT_FALSE(bowl->NextBtn->activeSelf());
    RunFor(0.15);
    EXPECT_TRUE(bowl->NextBtn->activeSelf());
    bowl->MilkAct();  // the step finishes once
    EXPECT_EQ(Starts(), 0) << "the milk step is not the level's win";
  }
}

TEST_F(MilkBowlTest, TheFirstSqueezeRevealsTheLastTwentyDrops) {
  // Indices 180 to 199 are the twenty that one squeeze covers from count 200, so 179 has to wait
  // for the next.
  MakeBowl(200)->MilkAct();
  EXPECT_TRUE(drop[199]->activeSelf());
  EXPECT_TRUE(drop[180]->activeSelf());
  EXPECT_FALSE(drop[179]->activeSelf());
}

TEST_F(MilkBowlTest, NextButtonBringsOnTheNoseTask) {
  // With no drops left to reveal, the first squeeze finishes the step at once and leads straight
  // to the Next button.
  MilkBowl* bowl = MakeBowl(0);
  bowl->MilkAct();
  RunFor(0.6);
  // The fixture sets the tick's scale to 0, so a value near 1 means the finish has grown it.
  EXPECT_NEAR(controller->TickSymbol->localScale().x, 1, 1e-3);

  // The button undoes the finish: the handle returns, and the particles and the button itself go
  // away. The tick shrinks over time, so it is checked after the next wait.
  bowl->NextBtnFunc();
  EXPECT_TRUE(dragger->activeSelf());
  EXPECT_FALSE(controller->FinalPar->activeSelf());
  EXPECT_FALSE(bowl->NextBtn->activeSelf());
  EXPECT_EQ(level->LevelDescription, "clean his nose!");
  RunFor(0.6);
  EXPECT_TRUE(description->gameObject().activeSelf());
  EXPECT_EQ(description->text, "clean his nose!");
  EXPECT_NEAR(controller->TickSymbol->localScale().x, 0, 1e-3);
  EXPECT_EQ(Starts(), 0);
}

TEST_F(MilkBowlTest, PressingTheUdderSqueezesWithMilkAndSound) {
  MilkBowl* bowl = MakeBowl(200);
  // The udder spans y 1 to 3, and the press lands at its centre.
  GameObject* udder = MakeTriggerBox("Udder", {0, 2}, {2, 2});
  auto* milk = udder->AddComponent<ParticleSystem>();
  milk->playOnAwake = false;
  auto* down = udder->AddComponent<MilkDown>();
  down->MilkPar = milk;
  down->MilkSound = MakeSound(udder, "sounds/pop.wav");
  down->_milkbowl = bowl;
  Frames(1);

  Press({0, 2});
  Frames(1);
  Release({0, 2});
  Frames(1);
  // A press with its release counts as a single squeeze, so 20 drops show and count falls from 200
  // to 180.
  EXPECT_EQ(Shown(), 20);
  EXPECT_TRUE(milk->isEmitting());
  EXPECT_TRUE(down->MilkSound->isPlaying());
  EXPECT_EQ(bowl->count, 180);
}

// --- Three teats and the bucket -----------------------------------------------------------------

class TeatsTest : public ScriptedTest {
 public:
  void SetUp() override {
    ScriptedTest::SetUp();
    GameObject* bucketObject = GameObject::Create("Bucket");
    bucket = bucketObject->AddComponent<MilkOutBucket>();
    // One flag for each teat, indexed by the teat's thanNumber from 0 to 2.
    bucket->isMilkOutFromAllThan = {false, false, false};
    fill = GameObject::Create("Fill")->AddComponent<Image>();
    fill->type = ImageType::Filled;
    fill->fillAmount = 0;
    bucket->milkScaleInBucket = fill;
    for (int i = 0; i < 3; ++i) {
      // The teats stand at x = -3, 0 and 3. Their boxes are 1 unit wide, so the pail can touch one
      // without touching its neighbours.
      const Vector2 at{-3.0f + 3.0f * i, 2};
      GameObject* teatObject = GameObject::Create("Teat" + std::to_string(i));
      teatObject->transform().SetPosition({at.x, at.y, 0});
      // A kinematic body is not moved by forces, so a teat stays where it was put.
      teatObject->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
      auto* box = teatObject->AddComponent<BoxCollider2D>();
      box->isTrigger = true;
      box->size = {1, 1};
      auto* teat = teatObject->AddComponent<MilkDownThree>();
      teat->thanNumber = i;
      teat->milkOutBucket = bucket;
      auto* spray = GameObject::Create("Spray" + std::to_string(i))->AddComponent<ParticleSystem>();
      spray->playOnAwake = false;
      // The spray object starts hidden, so pressing a teat has to activate it as well as start the
      // emission.
      spray->gameObject().SetActive(false);
      teat->MilkPar = spray;
      teat->MilkSound = MakeSound(teatObject, "sounds/drag_loop.wav", true);
      teats.push_back(teat);
    }
    pail = MakeItem("Sticky", {0, -5});  // the bucket's mouth
    Frames(1);
  }
  /// Holds teat `i` and brings the bucket's mouth to it, then takes it away and lets go.
  void Milk(int i, bool hold = true) {
    // The same formula as in SetUp, so the press and the pail both land on the centre of teat i.
    const Vector2 at{-3.0f + 3.0f * i, 2};
    if (hold) {
      Press(at);
      Frames(1);
    }
    Place(pail, at);
    // Taking the pail away ends the contact, so the next visit counts as a fresh entry.
    Place(pail, {0, -5});
    if (hold) {
      Release(at);
      Frames(1);
    }
  }
  MilkOutBucket* bucket = nullptr;
  Image* fill = nullptr;
  std::vector<MilkDownThree*> teats;
  GameObject* pail = nullptr;
};

TEST_F(TeatsTest, HoldingATeatSpraysAndLettingGoStops) {
  Press({-3, 2});
  Frames(1);
  // Press and release are checked in full as a pair: the pressed flag, the emission and the
  // looping sound go on together and off together.
  EXPECT_TRUE(teats[0]->isThanPressed);
  EXPECT_TRUE(teats[0]->MilkPar->gameObject().activeSelf());
  EXPECT_TRUE(teats[0]->MilkPar->isEmitting());
  EXPECT_TRUE(teats[0]->MilkSound->isPlaying());
  Release({-3, 2});
  Frames(1);
  EXPECT_FALSE(teats[0]->isThanPressed);
  EXPECT_FALSE(teats[0]->MilkPar->isEmitting());
  EXPECT_FALSE(teats[0]->MilkSound->isPlaying());
}

TEST_F(TeatsTest, EachTeatFillsOnceAndTheLastFillWinsTheLevel) {
  Milk(0, /*hold=*/false);  // milk that passes a teat nobody holds does not count
  EXPECT_FALSE(teats[0]->isMilkOut);
  EXPECT_FLOAT_EQ(bucket->scaleOfMilk, 0);

  // The second visit must add nothing, so the total stays at 0.35 and not 0.70.
  Milk(0);
  Milk(0);  // the same teat again
  EXPECT_TRUE(teats[0]->isMilkOut);
  EXPECT_EQ(bucket->isMilkOutFromAllThan, (std::vector<bool>{true, false, false}));
  EXPECT_NEAR(bucket->scaleOfMilk, 0.35f, 1e-5);
  // scaleOfMilk jumps at once while the picture catches up over time, so the picture is checked
  // only after a wait.
  RunFor(1.1);
  EXPECT_NEAR(fill->fillAmount, 0.35f, 1e-3);

  Milk(1);
  Milk(2);  // while the second teat's fill still runs
  // Three teats at 0.35 make 1.05, a little over full, so rounding cannot leave the bucket short
  // of 1.
  EXPECT_NEAR(bucket->scaleOfMilk, 1.05f, 1e-5);
  EXPECT_EQ(Starts(), 0) << "the fills have not run yet";
  RunFor(1.3);
  EXPECT_GE(fill->fillAmount, 1) << "1.05 shows as a full bucket";
  EXPECT_EQ(Starts(), 1) << "both fills end with every teat milked; the bucket wins once";
  EXPECT_EQ(Winner(), "MilkOutBucket");
  EXPECT_FALSE(dragger->activeSelf());
}

TEST_F(TeatsTest, ASwitchedOffBucketTakesNoMilk) {
  // Disabling the component leaves its object in the scene, so the teats still hold a valid
  // pointer to it and must cope with a bucket that ignores them.
  bucket->SetEnabled(false);
  for (int i = 0; i < 3; ++i) Milk(i);
  RunFor(1.2);
  EXPECT_TRUE(teats[0]->isMilkOut) << "the teat still gives its milk";
  EXPECT_EQ(bucket->isMilkOutFromAllThan, (std::vector<bool>{false, false, false}));
  EXPECT_FLOAT_EQ(bucket->scaleOfMilk, 0);
  EXPECT_EQ(Starts(), 0);
}

TEST_F(TeatsTest, ATeatTheBucketDoesNotListIsReportedAndFillsNothing) {
  // The bucket lists entries 0 to 2, so 5 is out of range; it must be reported by number and must
  // not change the total.
  teats[2]->thanNumber = 5;
  LogCapture log;
  Milk(2);
  EXPECT_EQ(log.Count(LogType::Error, "isMilkOutFromAllThan has no entry 5"), 1);
  EXPECT_FLOAT_EQ(bucket->scaleOfMilk, 0);
}

// --- The feeding bottle -------------------------------------------------------------------------

class FeederTest : public ScriptedTest {
 public:
  void SetUp() override {
    ScriptedTest::SetUp();
    goal = GameObject::Create("Goal")->AddComponent<FinalCol>();
    hands = GameObject::Create("Hands");
    hands->transform().SetPosition({2, -3, 0});
    // The bottle waits at the origin and the mouth starts 5 units above it, so nothing touches
    // until a test moves the mouth down.
    GameObject* bottle = MakeTriggerBox("Bottle", {0, 0});
    bottle->AddComponent<Rigidbody2D>()->gravityScale = 0;
    feeder = bottle->AddComponent<BabyFeeder>();
    feeder->finalCol = goal;
    feeder->parentOfFeeder = hands;
    mouth = MakeItem("Player", {0, 5});
    Frames(1);
  }
  FinalCol* goal = nullptr;
  GameObject* hands = nullptr;
  BabyFeeder* feeder = nullptr;
  GameObject* mouth = nullptr;
};

TEST_F(FeederTest, TheMouthTakesTheBottleAndTheGoalCountsTheFeedASecondLater) {
  Place(mouth, {0, 0});
  EXPECT_TRUE(feeder->isDone);
  EXPECT_FALSE(dragger->activeSelf());
  // The checks follow a timeline: no parent at 0.6 s, in the hands at 0.8 s, and counted by 1.1 s.
  // Attaching and counting are thus shown to be separate steps in that order.
  RunFor(0.6);
  EXPECT_EQ(feeder->transform().parent(), nullptr);
  RunFor(0.2);
  EXPECT_EQ(feeder->transform().parent(), &hands->transform());
  EXPECT_EQ(goal->counter, 0);
  RunFor(0.3);
  EXPECT_EQ(goal->counter, 1);
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Winner(), "FinalCol");

  // The mouth leaves and comes back to make a new contact, and 1.2 s is long enough for a second
  // feed to be counted if one had begun.
  Place(mouth, {0, 5});
  Place(mouth, {0, 0});
  RunFor(1.2);
  EXPECT_EQ(goal->counter, 1) << "a fed baby is fed once";
}

TEST_F(FeederTest, StopAndEnableMoveTurnAndConstrainTheBottle) {
  struct Case {
    const char* name;
    bool fed;
    void (BabyFeeder::*operation)();
    float expectedZ;  // world Euler z after the turn
    RigidbodyConstraints2D expectedConstraints;
  };
  // Turning to -50 reads back as 310, since Euler angles are reported from 0 up to 360. The 20 in
  // the fed case is simply the starting tilt left untouched.
  const Case cases[] = {
      {"stop before feeding straightens and freezes", false, &BabyFeeder::stopFeederMove, 0,
       RigidbodyConstraints2D::FreezeAll},
      {"stop after feeding leaves the tilt", true, &BabyFeeder::stopFeederMove, 20, RigidbodyConstraints2D::FreezeAll},
      {"enable tilts to -50 and only keeps it from turning", false, &BabyFeeder::enableFeederMove, 310,
       RigidbodyConstraints2D::FreezeRotation},
  };
  auto* body = feeder->GetComponent<Rigidbody2D>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flag is set directly, without a feeding, because stopFeederMove straightens the bottle
    // only while it is false.
    feeder->isDone = c.fed;
    body->SetConstraints(RigidbodyConstraints2D::None);
    feeder->transform().SetEulerAngles({0, 0, 20});
    Tweens::MoveX(feeder->transform(), 4, 5);  // a tween the operation must stop
    // One frame lets the move get under way, so there is a running tween to stop.
    Frames(1);
    (feeder->*c.operation)();
    EXPECT_EQ(body->constraints, c.expectedConstraints);
    RunFor(0.4);
    EXPECT_LT(AngleGap(feeder->transform().eulerAngles().z, c.expectedZ), 0.1f);
    // The move was set for 5 s, so after 0.4 s it would still be running if the operation had not
    // stopped it. The operation's own turn must be over by now too.
    EXPECT_FALSE(Tweens::IsTweening(&feeder->gameObject()));
    EXPECT_LT(feeder->transform().position().x, 1) << "the earlier move was stopped";
  }
}

// --- The paid flush -----------------------------------------------------------------------------

class FlushTest : public ScriptedTest {
 public:
  void SetUp() override {
    ScriptedTest::SetUp();
    GameObject* button = MakeTriggerBox("FlushButton", {3, 6}, {2, 2});
    flush = button->AddComponent<FlushBtn>();
    GameObject* tank = GameObject::Create("Tank");
    tank->transform().SetPosition({10, 10, 0});
    water = GameObject::Create("FlushWater");
    water->transform().SetParent(&tank->transform(), false);
    // Under a tank at (10, 10) the template sits at world y 13 but local y 3, so the height of a
    // copy shows which of the two was used.
    water->transform().SetLocalPosition({0, 3, 0});
    water->SetTag("Water");
    // The template stays hidden; what a flush brings into play is a copy of it.
    water->SetActive(false);
    flush->FlushWater = water;
    flush->TioletFlush = MakeSound(button, "sounds/whoosh.wav");
    GameObject* ring = GameObject::Create("Ring");
    auto* ringBox = ring->AddComponent<BoxCollider2D>();
    // The ring cannot be grabbed until the flush turns its collider on, and the tests read that as
    // the sign that the flush is complete.
    ringBox->SetEnabled(false);
    flush->ringCollider = ringBox;
    flush->RingHint = GameObject::Create("RingHint");
    flush->AdIcon = GameObject::Create("AdIcon");
    Frames(1);
  }
  void PressButton() {
    Press({3, 6});
    Frames(1);
    Release({3, 6});
    Frames(1);
  }
  int WaterCopies() const {
    int n = 0;
    // Copies keep the template's tag, so the template is left out by its pointer, whether or not
    // the search returns inactive objects.
    for (GameObject* w : GameObject::FindGameObjectsWithTag("Water")) n += w != water ? 1 : 0;
    return n;
  }
  FlushBtn* flush = nullptr;
  GameObject* water = nullptr;
};

TEST_F(FlushTest, EachPressBeforeARewardAsksForAnotherVideoAndNothingFlushesUntilOnePays) {
  PressButton();
  PressButton();
  ASSERT_EQ(recording.rewarded.size(), 2u);
  EXPECT_EQ(recording.rewarded[0].placement, "FlushBtn");
  EXPECT_EQ(recording.rewarded[1].placement, "FlushBtn");
  // The ring is freed about 3 s after a flush, so 4 s would reveal one that had started without a
  // reward.
  RunFor(4);
  EXPECT_TRUE(flush->AdIcon->activeSelf()) << "an unfinished video leaves the button as it was";
  EXPECT_EQ(WaterCopies(), 0);
  EXPECT_FALSE(flush->ringCollider->enabled());
  EXPECT_FALSE(flush->isRewardedPlayed);
}

TEST_F(FlushTest, ARewardFlushesOnceFreesTheRingAfterTheWaterAndLaterPressesDoNothing) {
  // Two presses before any reward leave two callbacks waiting, so the test can pay both.
  PressButton();
  PressButton();
  // Calling the stored callback by hand stands for a video watched to its end.
  recording.rewarded[0].onRewarded();
  EXPECT_TRUE(flush->isRewardedPlayed);
  EXPECT_FALSE(flush->onetime);
  EXPECT_FALSE(flush->AdIcon->activeSelf());
  ASSERT_EQ(WaterCopies(), 1);
  GameObject* copy = nullptr;
  for (GameObject* w : GameObject::FindGameObjectsWithTag("Water"))
    if (w != water) copy = w;
  EXPECT_EQ(copy->transform().parent(), nullptr);
  EXPECT_NEAR(copy->transform().position().y, 3, 1e-4) << "placed at the template's local position";
  EXPECT_TRUE(flush->TioletFlush->isPlaying());

  recording.rewarded[1].onRewarded();  // the second video pays too
  EXPECT_EQ(WaterCopies(), 1);

  // The waits add up to 2.9 s and then 3.1 s, which brackets a delay of 3 s before the ring is
  // freed.
  RunFor(2.9);
  EXPECT_FALSE(flush->ringCollider->enabled());
  EXPECT_TRUE(flush->RingHint->activeSelf());
  RunFor(0.2);
  EXPECT_TRUE(flush->ringCollider->enabled());
  EXPECT_FALSE(flush->RingHint->activeSelf());

  PressButton();
  // The count stays at the two earlier requests, so a press after the flush asks for no further
  // video.
  EXPECT_EQ(recording.rewarded.size(), 2u);
}

TEST_F(FlushTest, ARewardArrivingAfterTheLevelIsGoneIsIgnored) {
  PressButton();
  // The recorded callback outlives the button. The frame after Destroy completes the removal, so
  // the callback then has to notice that its button is gone.
  Destroy(&flush->gameObject());
  Frames(1);
  recording.rewarded[0].onRewarded();
  Frames(1);
  EXPECT_EQ(WaterCopies(), 0);
}

TEST_F(FlushTest, FlushedWaterPushesTheFloatingThingsAndCarriesTheGarbageOutOnce) {
  auto* bowl = MakeZone<ComportFlush>({0, -4}, {3, 2});
  // The duck lies outside the bowl's zone and has no gravity, so any speed it gains comes from the
  // push. Its tag keeps it from being taken for water.
  GameObject* duck = MakeItem("Untagged", {-6, -8});
  bowl->rbOfFloatingObject = {duck->GetComponent<Rigidbody2D>()};
  bowl->flushForce = 2;
  GameObject* garbage = GameObject::Create("Garbage");
  GameObject* drain = GameObject::Create("Drain");
  drain->transform().SetPosition({5, -9, 0});
  bowl->garbage = &garbage->transform();
  bowl->outPos = &drain->transform();
  GameObject* rush = MakeItem("Water", {0, 4});
  Frames(1);

  Place(rush, {0, -4});  // before the flush the bowl ignores water
  EXPECT_FALSE(bowl->isOneTime);
  // The water has to leave the zone first, or the move after ComportFlushed would not count as a
  // new entry.
  Place(rush, {0, 4});

  bowl->ComportFlushed();
  Place(rush, {0, -4});
  EXPECT_TRUE(bowl->isOneTime);
  // The speed is kept so that the second entry can be compared with it.
  const float pushed = duck->GetComponent<Rigidbody2D>()->velocity().x;
  EXPECT_GT(pushed, 0.5f);
  // The garbage travels to the drain over time, and 1.1 s is enough for it to arrive.
  RunFor(1.1);
  EXPECT_NEAR(garbage->transform().position().x, 5, 1e-3);
  EXPECT_NEAR(garbage->transform().position().y, -9, 1e-3);

  Place(rush, {0, 4});
  Place(rush, {0, -4});
  // The first push gave more than 0.5, so another of the same size would far exceed the 0.05
  // tolerance.
  EXPECT_NEAR(duck->GetComponent<Rigidbody2D>()->velocity().x, pushed, 0.05f) << "no second push";
}

}  // namespace
}  // namespace tf::testing
