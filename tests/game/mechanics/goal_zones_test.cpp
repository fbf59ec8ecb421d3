/*
 * Brings tagged items to goal zones and checks what a zone counts, when it starts the win sequence
 * and what it does to the item and the scene. Items are mostly placed over a trigger and given two
 * frames; some tests call the zone's handler directly. In many zones the tag is the guard: a
 * counted item becomes Untagged, so its return does not count. Win starts and haptic pulses are
 * running totals, so tests compare with a value taken before or clear the record. A win can switch
 * off the shared drag handle, which looping tests switch on again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/flow/level_manager.h"
#include "game/mechanics/conventions.h"
#include "game/mechanics/goal_zones/baby_cell.h"
#include "game/mechanics/goal_zones/beard_hair.h"
#include "game/mechanics/drag/obj_dragger.h"
#include "game/mechanics/goal_zones/final_col.h"
#include "game/mechanics/goal_zones/goal_sink.h"
#include "game/mechanics/goal_zones/green_ball.h"
#include "game/mechanics/goal_zones/honey_final_col.h"
#include "game/mechanics/goal_zones/kill_bictaria.h"
#include "game/mechanics/goal_zones/kiss_me.h"
#include "game/mechanics/goal_zones/nose_final_col.h"
#include "game/mechanics/goal_zones/red_ball.h"
#include "game/mechanics/goal_zones/remove_cell.h"
#include "game/mechanics/goal_zones/stawbary_col.h"
#include "game/mechanics/goal_zones/stone_collider.h"
#include "game/mechanics/goal_zones/tooth_pick.h"
#include "game/mechanics/goal_zones/tooth_pick_controller.h"
#include "game/mechanics/goal_zones/trimmer_head_shave.h"
#include "game/mechanics/goal_zones/turnip_out.h"
#include "game/mechanics/goal_zones/wasp_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/device/haptics.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "platform/storage/player_prefs.h"
#include "platform/tween/tween.h"
#include "tests/game/mechanics/mechanics_fixture.h"

// A stand-in for the stick that picks honeycomb pieces: all the jar knows of it is "onetime".
class TestStick : public tf::Behaviour {
 public:
  // Starts false, so a later true can only have been written by the jar.
  bool onetime = false;
};
// The jar cannot know this class, which exists only here, so it has to reach the flag through its
// registered name. That string must stay as it is.
TF_REGISTER(TestStick) { type.Base<tf::Behaviour>().Field("onetime", &TestStick::onetime); }

// Counts the solid contacts its object makes.
class ContactProbe : public tf::Behaviour {
 public:
  // Trigger overlaps arrive through other callbacks, so an object that passes through triggers
  // alone leaves this at zero.
  int contacts = 0;
  void OnCollisionEnter2D(const tf::Collision2D&) override { ++contacts; }
};

// Sits on the drag handle and notes how many win sequences had started when the handle went down.
class HandleProbe : public tf::Behaviour {
 public:
  // -1 means the handle has not gone down yet. Just the first disabling is noted, so a test that
  // wants another reading has to set this back to -1.
  int startsWhenDisabled = -1;
  void OnDisable() override {
    if (startsWhenDisabled < 0) startsWhenDisabled = Mechanics::LevelCompStarts();
  }
};

namespace tf::testing {
namespace {

class GoalZoneTest : public MechanicsTest {
 public:
  // The vibration setting is switched on because pulses depend on it. The count of win starts is
  // read last, after the first frame, so that anything counted earlier is left out of Starts().
  void SetUp() override {
    MechanicsTest::SetUp();
    MakeGameScene();
    level = MakeLevelManager();
    PlayerPrefs::SetInt("Vibration", 1);
    Frames(1);
    startsBefore = Mechanics::LevelCompStarts();
  }
  int Starts() const { return Mechanics::LevelCompStarts() - startsBefore; }
  // The record grows until it is cleared, so a loop that checks pulses per case must call
  // ClearRecorded() first, or earlier cases are counted too.
  int Pulses() const { return static_cast<int>(Haptics::Recorded().size()); }

  /// A static trigger box at the origin carrying T.
  template <class T>
  T* MakeZone() {
    GameObject* zone = GameObject::Create("Zone");
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = {1, 1};
    // T goes on last, so that the trigger is already on the object when it is added.
    return zone->AddComponent<T>();
  }
  /// A weightless ball with a sprite, outside the zone.
  GameObject* MakeItem(const std::string& tag, Vector2 at = {0, 3}) {
    // The default place is 3 units above a zone that reaches only 0.5 from its centre, so a new
    // item does not count by itself. Without gravity it stays where it is put. The circle is
    // solid, which matters to the tests that look at blocking.
    GameObject* item = GameObject::Create("Item");
    item->SetTag(tag);
    item->transform().SetPosition({at.x, at.y, 0});
    item->AddComponent<Rigidbody2D>()->gravityScale = 0;
    item->AddComponent<CircleCollider2D>()->radius = 0.2f;
    item->AddComponent<SpriteRenderer>();
    return item;
  }
  // Puts the item on the origin in one jump, whatever lies between, then runs two frames so that
  // the physics can see the overlap and call the zone.
  void MoveInto(GameObject* item) {
    item->transform().SetPosition({0, 0, 0});
    Frames(2);
  }
  void MoveOut(GameObject* item) {
    // The way out is one fixed spot, not the place where the item started. Two items sent out in
    // turn would end up on top of each other.
    item->transform().SetPosition({0, 3, 0});
    Frames(2);
  }

  LevelManager* level = nullptr;
  int startsBefore = 0;
};

TEST_F(GoalZoneTest, FinalColCountsEachItemOnceAndCompletesOnTheTarget) {
  auto* zone = MakeZone<FinalCol>();
  zone->Compcounter = 3;
  GameObject* first = MakeItem("PlayerMain");
  GameObject* second = MakeItem("PlayerMain", {1, 3});
  GameObject* third = MakeItem("PlayerMain", {-1, 3});
  Frames(1);

  // With a target of 3, the first item makes the count 1 and loses its tag, its return adds
  // nothing, and the second makes it 2. The handle is still on at this point, because the goal is
  // not yet reached.
  MoveInto(first);
  EXPECT_TRUE(first->CompareTag("Untagged"));
  MoveOut(first);
  MoveInto(first);  // back in, but already counted
  MoveInto(second);
  EXPECT_EQ(zone->counter, 2);
  EXPECT_EQ(Starts(), 0);
  EXPECT_TRUE(dragger->activeSelf());

  MoveInto(third);
  EXPECT_EQ(zone->counter, 3);
  // The guard starts true and drops on completion. The three pulses show one for each counted item
  // and none for the repeated entry.
  EXPECT_FALSE(zone->onetime);
  EXPECT_EQ(Starts(), 1);
  EXPECT_FALSE(dragger->activeSelf());
  EXPECT_EQ(Pulses(), 3);

  // A done zone ignores arrivals: the tag stays and nothing pulses.
  GameObject* late = MakeItem("PlayerMain", {2, 3});
  Frames(1);
  MoveInto(late);
  EXPECT_TRUE(late->CompareTag("PlayerMain"));
  EXPECT_EQ(Pulses(), 3);
  EXPECT_EQ(Starts(), 1);
}

TEST_F(GoalZoneTest, FinalColIgnoresOtherTags) {
  auto* zone = MakeZone<FinalCol>();
  GameObject* stranger = MakeItem("Col");
  Frames(1);
  MoveInto(stranger);
  EXPECT_EQ(zone->counter, 0);
  EXPECT_TRUE(stranger->CompareTag("Col"));
  EXPECT_EQ(Starts(), 0);
}

TEST_F(GoalZoneTest, TriggerDataCompletesOnceThenOnlyPulsesAndHapticsFollowTheSettings) {
  struct Case {
    const char* name;
    // -1 stands for a key that is deleted, which must behave like vibration off, not like on.
    int vibration;
    bool otherHapticPlaying;
    int expectedPulses;
  };
  const Case cases[] = {
      {"vibration on", 1, false, 4},
      {"vibration off", 0, false, 0},
      {"vibration unset", -1, false, 0},
      {"another mechanic gives the feedback", 1, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.vibration < 0)
      PlayerPrefs::DeleteKey("Vibration");
    else
      PlayerPrefs::SetInt("Vibration", c.vibration);
    Haptics::ClearRecorded();
    int before = Starts();
    auto* zone = MakeZone<FinalCol>();
    zone->Compcounter = 2;
    zone->otherHapticPlaying = c.otherHapticPlaying;
    // The calls stand in for items, with no physics involved. With a target of 2 the second call
    // wins; the third and fourth still raise the counter to 4 and pulse, but start nothing. When
    // another mechanic gives the feedback, the counting goes on and just the pulses are left out.
    for (int i = 0; i < 4; ++i) zone->TriggerData();
    EXPECT_EQ(Starts() - before, 1);
    EXPECT_EQ(zone->counter, 4);
    EXPECT_EQ(Pulses(), c.expectedPulses);
    for (const HapticRecord& record : Haptics::Recorded()) EXPECT_EQ(record.pattern, HapticPattern::SoftImpact);
  }
}

TEST_F(GoalZoneTest, ASwitchedOffFinalColCountsNoTriggerData) {
  struct Case {
    const char* name;
    // Both ways of switching off go through the same function, so each case can be undone with the
    // same call.
    std::function<void(FinalCol&, bool on)> switchTo;
  };
  const Case cases[] = {
      {"zone disabled", [](FinalCol& z, bool on) { z.SetEnabled(on); }},
      {"zone object inactive", [](FinalCol& z, bool on) { z.gameObject().SetActive(on); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Haptics::ClearRecorded();
    const int before = Starts();
    auto* zone = MakeZone<FinalCol>();
    c.switchTo(*zone, false);
    // The direct call bypasses the physics, which might otherwise leave out a switched-off zone by
    // itself. The zone has to check its own state.
    zone->TriggerData();
    EXPECT_EQ(zone->counter, 0);
    EXPECT_EQ(Pulses(), 0);
    EXPECT_EQ(Starts() - before, 0);
    c.switchTo(*zone, true);
    // The target is left at its default, which this single call reaches.
    zone->TriggerData();
    EXPECT_EQ(Starts() - before, 1) << "switched on again, it counts";
    Destroy(&zone->gameObject());
    // The win has just switched the handle off, and the next case needs it on again.
    dragger->SetActive(true);
    Frames(1);
  }
}

TEST_F(GoalZoneTest, FinalColCallLevelCompleteFiresItsNotificationAfterTheHandOff) {
  auto* zone = MakeZone<FinalCol>();
  GameObject* flag = GameObject::Create("Flag");
  flag->SetActive(false);
  zone->completeEvent.AddListener({flag, "GameObject", "SetActive", OperationArgument{true}});
  // Neither an item nor a count is needed here: the call itself starts the win and then tells its
  // listeners.
  zone->CallLevelComplete();
  EXPECT_EQ(Starts(), 1);
  EXPECT_TRUE(flag->activeSelf());
}

TEST_F(GoalZoneTest, CountingVariantsCompleteExactlyOnTheirTarget) {
  // The zone classes are handled as plain behaviours, so the target is passed along as a pointer
  // into the component. It must not be used once the zone is destroyed.
  struct Zone {
    Behaviour* behaviour;
    int* target;
  };
  struct Case {
    const char* name;
    std::function<Zone(GoalZoneTest&)> make;
    bool closesWhenDone;  // clears its guard on completion, so later items keep their tag
  };
  const Case cases[] = {
      {"StawbaryCol", [](GoalZoneTest& t) { auto* z = t.MakeZone<StawbaryCol>(); return Zone{z, &z->Compcounter}; }, false},
      {"StoneCollider", [](GoalZoneTest& t) { auto* z = t.MakeZone<StoneCollider>(); return Zone{z, &z->Compcounter}; }, false},
      {"TurnipOut", [](GoalZoneTest& t) { auto* z = t.MakeZone<TurnipOut>(); return Zone{z, &z->Compcounter}; }, false},
      {"NoseFinalCol", [](GoalZoneTest& t) { auto* z = t.MakeZone<NoseFinalCol>(); return Zone{z, &z->Compcounter}; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int before = Starts();
    Zone zone = c.make(*this);
    *zone.target = 2;
    GameObject* items[3] = {MakeItem("PlayerMain"), MakeItem("PlayerMain", {1, 3}), MakeItem("PlayerMain", {-1, 3})};
    Frames(1);
    // Traced with a target of 2: the first item starts nothing, the second starts the win, and the
    // third must not start it again. What differs is the third item's tag: a zone that closes
    // leaves it alone, the others still take it off.
    MoveInto(items[0]);
    EXPECT_EQ(Starts() - before, 0);
    EXPECT_TRUE(items[0]->CompareTag("Untagged"));
    MoveInto(items[1]);
    EXPECT_EQ(Starts() - before, 1);
    MoveInto(items[2]);
    EXPECT_EQ(Starts() - before, 1);
    EXPECT_EQ(items[2]->tag(), c.closesWhenDone ? "PlayerMain" : "Untagged");
    for (GameObject* item : items) Destroy(item);
    Destroy(&zone.behaviour->gameObject());
    dragger->SetActive(true);
    Frames(1);
  }
}

TEST_F(GoalZoneTest, TurnipStartsFallingWhenItLeavesTheSoil) {
  MakeZone<TurnipOut>();
  GameObject* turnip = MakeItem("PlayerMain");
  Frames(1);
  // Items are made with a gravity scale of 0, so the 1 below can only come from the zone.
  MoveInto(turnip);
  EXPECT_EQ(turnip->GetComponent<Rigidbody2D>()->gravityScale, 1.0f);
}

TEST_F(GoalZoneTest, KissMeSwapsTheFrogsAndWinsASecondLater) {
  auto* kiss = MakeZone<KissMe>();
  GameObject* animated = GameObject::Create("FrogAnimated");
  animated->SetActive(false);
  GameObject* frog = MakeItem("PlayerMain");
  kiss->FrogAnimated = animated;
  kiss->RagDollFrog = frog;
  Frames(1);
  // The swap and the loss of the handle are checked straight away, the win is not due yet.
  // Counting the two frames of the entry, the checks fall at about 0.93 and 1.13 seconds, on
  // either side of the one-second delay.
  MoveInto(frog);
  EXPECT_FALSE(frog->activeSelf());
  EXPECT_TRUE(animated->activeSelf());
  EXPECT_FALSE(dragger->activeSelf());
  EXPECT_EQ(Starts(), 0);
  RunFor(0.9);
  EXPECT_EQ(Starts(), 0);
  RunFor(0.2);
  EXPECT_EQ(Starts(), 1);
}

TEST_F(GoalZoneTest, BallZonesFollowBallsInAndOutAndCompleteWhenBothHoldThree) {
  // The green zone is at the origin and the red one 2 units to the right, so a ball in one does
  // not touch the other. The counts live on the level manager, which is how two separate zones can
  // agree on a win.
  GameObject* greenZone = &MakeZone<GreenBall>()->gameObject();
  GameObject* redZone = GameObject::Create("RedZone");
  redZone->transform().SetPosition({2, 0, 0});
  auto* box = redZone->AddComponent<BoxCollider2D>();
  box->isTrigger = true;
  redZone->AddComponent<RedBall>();
  // These two replace MoveInto and MoveOut, which know only the zone at the origin.
  auto into = [&](GameObject* item, GameObject* zone) {
    item->transform().SetPosition(zone->transform().position());
    Frames(2);
  };
  auto out = [&](GameObject* item) {
    item->transform().SetPosition({-2, 4, 0});
    Frames(2);
  };
  GameObject* greens[3];
  GameObject* reds[3];
  for (int i = 0; i < 3; ++i) {
    greens[i] = MakeItem("GreenBall", {-2.0f + i * 0.5f, 4});
    reds[i] = MakeItem("RedBall", {-2.0f + i * 0.5f, -4});
  }
  GameObject* stranger = MakeItem("Untagged", {2, 4});
  Frames(1);

  // The drawing order changes for any visitor, counted or not: -2 puts it behind while inside, 7
  // brings it back on leaving.
  into(stranger, greenZone);
  EXPECT_EQ(stranger->GetComponent<SpriteRenderer>()->sortingOrder, -2);
  EXPECT_EQ(level->GreenBallCount, 0);
  out(stranger);
  EXPECT_EQ(stranger->GetComponent<SpriteRenderer>()->sortingOrder, 7);

  into(reds[0], greenZone);  // the wrong hole: drawn behind, not counted
  EXPECT_EQ(level->GreenBallCount, 0);
  out(reds[0]);
  // Three greens alone start nothing, since red is still at 0. The third red then completes both.
  // Balls keep their tag, so one that leaves lowers the count and can be counted again.
  for (GameObject* g : greens) into(g, greenZone);
  for (GameObject* r : reds) into(r, redZone);
  EXPECT_EQ(Starts(), 1);
  out(reds[2]);
  EXPECT_EQ(level->RedBallCount, 2);
  EXPECT_EQ(Starts(), 1);
  into(reds[2], redZone);
  EXPECT_EQ(level->RedBallCount, 3);
  EXPECT_EQ(Starts(), 2);  // every counted entry that finds both at three hands off again
}

// The zone is given by name and turned into a component in MakeSinkZone(); the tag must be one
// that this zone counts.
struct SinkCase {
  const char* zone;
  const char* itemTag;
};

class GoalSinkTest : public GoalZoneTest, public ::testing::WithParamInterface<SinkCase> {
 protected:
  /// The goal zone of the case at the origin, with a sink of two slots.
  GoalSink* MakeSinkZone() {
    // A name without a branch below would give a goal with nothing that counts, so a new case
    // needs its own line here. The target of 5 is out of reach for these tests, which keeps a win
    // from interfering.
    GameObject* zone = GameObject::Create("Goal");
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = {2, 1};
    const std::string kind = GetParam().zone;
    if (kind == "FinalCol") zone->AddComponent<FinalCol>()->Compcounter = 5;
    if (kind == "StoneCollider") zone->AddComponent<StoneCollider>()->Compcounter = 5;
    if (kind == "GreenBall") zone->AddComponent<GreenBall>();
    auto* sink = zone->AddComponent<GoalSink>();
    // Slots are offsets from the goal and are filled in order. Half size and a tenth of a second
    // are set here so that the tests can check exact places after a short run.
    sink->slots = {{-0.5f, -0.2f}, {0.5f, -0.2f}};
    sink->scale = 0.5f;
    sink->seconds = 0.1f;
    return sink;
  }
};

// The fault: a counted item kept its full size and solid body, so it blocked or shoved the
// next one out of the goal. Taken in, it shrinks into a slot and lets the next pass.
TEST_P(GoalSinkTest, ACountedItemRestsInItsSlotAndNoLongerBlocksTheNext) {
  GoalSink* sink = MakeSinkZone();
  GameObject* first = MakeItem(GetParam().itemTag, {0, 3});
  GameObject* next = MakeItem(GetParam().itemTag, {2, 3});
  // The passer's path is 0.05 to the side of the first slot. With its radius of 0.3 and the
  // resting item's 0.2 halved to 0.1, the two are bound to overlap, so a solid item would be hit.
  GameObject* passer = MakeItem("Untagged", {-0.45f, 4});  // counted by no zone, always solid
  passer->GetComponent<CircleCollider2D>()->radius = 0.3f;
  auto* probe = passer->AddComponent<ContactProbe>();
  Frames(1);

  MoveInto(first);
  // Half a second is well over the 0.1 seconds of the move, so the item has settled in the slot.
  RunFor(0.5);
  EXPECT_TRUE(sink->Holds(*first));
  EXPECT_NEAR(first->transform().localScale().x, 0.5f, 1e-4f);
  EXPECT_NEAR(first->transform().position().x, -0.5f, 1e-3f);
  EXPECT_NEAR(first->transform().position().y, -0.2f, 1e-3f);

  // Thrown straight through the first one's place, in the goal and out of it.
  passer->GetComponent<Rigidbody2D>()->SetVelocity({0, -10});
  // At 10 units a second this covers about 6 units, from y 4 through the goal and out below it. No
  // contact on the way means that neither the goal nor the item in it was solid.
  RunFor(0.6);
  EXPECT_EQ(probe->contacts, 0);
  EXPECT_LT(passer->transform().position().y, -2.0f);
  EXPECT_FALSE(sink->Holds(*passer));

  MoveInto(next);
  RunFor(0.5);
  EXPECT_NEAR(next->transform().position().x, 0.5f, 1e-3f) << "the next one takes the free slot";
  EXPECT_NEAR(first->transform().position().x, -0.5f, 1e-3f);
}

// Pulled back out, an item is what it was: solid and of its own size.
TEST_P(GoalSinkTest, AnItemLeavingTheGoalIsSolidAndFullSizeAgain) {
  GoalSink* sink = MakeSinkZone();
  GameObject* item = MakeItem(GetParam().itemTag, {0, 3});
  // A size other than 1 shows that the item gets its own size back and not a standard one.
  item->transform().SetLocalScale({1.5f, 1.5f, 1});
  Frames(1);
  MoveInto(item);
  RunFor(0.3);
  // The sink makes the collider a trigger while it holds the item. Without this check the test
  // could pass although the item was never taken in.
  ASSERT_TRUE(item->GetComponent<CircleCollider2D>()->isTrigger);

  MoveOut(item);
  RunFor(0.3);
  EXPECT_FALSE(sink->Holds(*item));
  EXPECT_FALSE(item->GetComponent<CircleCollider2D>()->isTrigger);
  EXPECT_NEAR(item->transform().localScale().x, 1.5f, 1e-4f);
  // After the exit the sink must stop moving the item, or this height would creep back towards the
  // slot.
  EXPECT_NEAR(item->transform().position().y, 3.0f, 1e-3f) << "no longer drawn back to a slot";
}

// A resting item is put back in its slot whenever it or the goal, or what carries the goal,
// moves afterwards; its slot is where the goal is now, not where it was when the item settled.
TEST_P(GoalSinkTest, ARestingItemFollowsItsSlotWhenItOrTheGoalMoves) {
  // The expected place is the goal's final position plus the first slot. With the goal at (0.2,
  // 0.1) that is (-0.3, -0.1).
  struct Case {
    const char* name;
    Vector2 goalAt;  // where the goal ends up
    std::function<void(GameObject& shelf, GameObject& goal, GameObject& item)> move;
  };
  const std::vector<Case> cases{
      {"the goal", {0.2f, 0.1f}, [](GameObject&, GameObject& goal, GameObject&) {
         goal.transform().SetPosition({0.2f, 0.1f, 0});
       }},
      {"what carries the goal", {-0.2f, 0.1f}, [](GameObject& shelf, GameObject&, GameObject&) {
         shelf.transform().SetPosition({-0.2f, 0.1f, 0});
       }},
      {"the item", {0, 0}, [](GameObject&, GameObject&, GameObject& item) {
         item.transform().SetPosition({-0.3f, 0.1f, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* shelf = GameObject::Create("Shelf");
    GoalSink* sink = MakeSinkZone();
    // The goal becomes a child of the shelf while both are at the origin, so it stays in place
    // until the case moves one of them.
    sink->transform().SetParent(&shelf->transform());
    GameObject* item = MakeItem(GetParam().itemTag, {0, 3});
    Frames(1);
    MoveInto(item);
    RunFor(0.5);
    ASSERT_NEAR(item->transform().position().x, -0.5f, 1e-3f);

    // The moves are small on purpose. The goal reaches 1 unit to each side and 0.5 up and down, so
    // the item is still inside afterwards and is not let go by an exit.
    c.move(*shelf, sink->gameObject(), *item);
    RunFor(0.5);
    ASSERT_TRUE(sink->Holds(*item));
    EXPECT_NEAR(item->transform().position().x, c.goalAt.x - 0.5f, 1e-3f);
    EXPECT_NEAR(item->transform().position().y, c.goalAt.y - 0.2f, 1e-3f);
    // The goal is a child of the shelf and goes with it.
    Destroy(shelf);
    Destroy(item);
    Frames(1);
  }
}

// The zone's name is also the test's name, so it must be unique in this list and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(CountingGoals, GoalSinkTest,
                         ::testing::Values(SinkCase{"FinalCol", "PlayerMain"}, SinkCase{"StoneCollider", "PlayerMain"},
                                           SinkCase{"GreenBall", "GreenBall"}),
                         [](const auto& info) { return std::string(info.param.zone); });

TEST_F(GoalZoneTest, AGoalSinkTakesOnlyWhatItsZoneCountedAndLeavesAHeldItemWhereTheFingerIs) {
  GameObject* zone = &MakeZone<GreenBall>()->gameObject();
  // The zone reaches 1.5 units down, so an item held at y -1 is below the centre and yet inside.
  zone->GetComponent<BoxCollider2D>()->size = {3, 3};
  // No slots are given; such a sink lets its item rest at the goal's centre.
  auto* sink = zone->AddComponent<GoalSink>();
  GameObject* red = MakeItem("RedBall", {0, 4});
  ObjDragger* green = MakeDraggable("Green", {0, 4});
  green->gameObject().SetTag("GreenBall");
  Frames(1);

  MoveInto(red);  // the wrong colour is not counted, so it is not taken
  RunFor(0.3);
  EXPECT_FALSE(sink->Holds(*red));
  EXPECT_FALSE(red->GetComponent<CircleCollider2D>()->isTrigger);
  MoveOut(red);

  Press({0, 4});
  // Twenty steps of 0.25 bring the finger from y 4 to y -1, slowly enough for the body to be led
  // in by the spring.
  for (int i = 1; i <= 20; ++i) {
    MoveTo({0, 4 - i * 0.25f});
    Frames(1);
  }
  RunFor(1.0);
  ASSERT_TRUE(green->Dragg);
  // The item is counted and held by the sink, but while the finger is down the finger decides
  // where it is. The pull to the slot has to wait for the release.
  ASSERT_TRUE(sink->Holds(green->gameObject()));
  EXPECT_LT(green->transform().position().y, -0.5f) << "the finger holds it below the slot";
  Release({0, 0});
  RunFor(1.0);
  EXPECT_NEAR(green->transform().position().y, 0.0f, 1e-3f) << "let go, it rests at the goal's centre";
}

TEST_F(GoalZoneTest, HairCountersHandOffOnTheirTarget) {
  // The beard wins from the 12th hair on; the trimmer exactly on its 20th.
  auto* beard = MakeZone<BeardHair>();
  for (int i = 1; i <= 13; ++i) {
    GameObject* hair = MakeItem("PlayerMain");
    // A second collider is added because the zone must switch off the hair's box, while the circle
    // is the one reported as entering.
    hair->AddComponent<BoxCollider2D>();
    beard->OnTriggerEnter2D(*hair->GetComponent<CircleCollider2D>());
    EXPECT_TRUE(hair->CompareTag("Untagged"));
    EXPECT_FALSE(hair->GetComponent<BoxCollider2D>()->enabled());
    // The target is not a one-time event here: hair 12 gives one start and hair 13 a second, hence
    // i - 11.
    EXPECT_EQ(Starts(), i < 12 ? 0 : i - 11) << "hair " << i;
  }

  // The beard has already started two wins, so the trimmer needs its own starting value.
  int before = Starts();
  GameObject* trimmer = GameObject::Create("Trimmer");
  auto* shave = trimmer->AddComponent<TrimmerHeadShave>();
  for (int i = 1; i <= 21; ++i) {
    GameObject* root = GameObject::Create("HairRoot");
    root->AddComponent<Rigidbody2D>();
    auto* hinge = root->AddComponent<HingeJoint2D>();
    GameObject* hair = GameObject::Create("Hair");
    hair->SetTag("PlayerMain");
    hair->transform().SetParent(&root->transform());
    // The contact is built by hand with just the collider filled in, so the handler has to find
    // the rest from there. Hinge and body are on the hair's parent, not on the hair.
    Collision2D contact;
    contact.collider = hair->AddComponent<CircleCollider2D>();
    shave->OnCollisionEnter2D(contact);
    EXPECT_FALSE(hinge->enabled());
    EXPECT_EQ(root->GetComponent<Rigidbody2D>()->mass, 5.0f);
    // The comparison is for equality: hair 21 goes past the target and must not start another win.
    EXPECT_EQ(Starts() - before, i < 20 ? 0 : 1) << "hair " << i;
  }
}

TEST_F(GoalZoneTest, ToothPickWinsOnlyWithExactlyEightGems) {
  // Seven is one short of the target, eight meets it. A new pick is made for each round, so the
  // gems do not add up.
  for (int gems : {7, 8}) {
    SCOPED_TRACE(gems);
    int before = Starts();
    GameObject* pickObject = MakeItem("PlayerMain", {0, 3});
    auto* pick = pickObject->AddComponent<ToothPick>();
    for (int i = 0; i < gems; ++i) {
      GameObject* holder = GameObject::Create("GemHolder");
      holder->AddComponent<Rigidbody2D>();
      GameObject* gem = GameObject::Create("Gem");
      gem->SetTag("Sticky");
      gem->transform().SetParent(&holder->transform());
      auto* collider = gem->AddComponent<CircleCollider2D>();
      // The gem is what touches, but its holder is what gets attached: the pick takes the parent
      // as its child and makes it kinematic, so that it is carried and not simulated.
      pick->OnTriggerEnter2D(*collider);
      EXPECT_TRUE(gem->CompareTag("Untagged"));
      EXPECT_EQ(holder->transform().parent(), &pickObject->transform());
      EXPECT_EQ(holder->GetComponent<Rigidbody2D>()->bodyType, RigidbodyType2D::Kinematic);
    }
    EXPECT_EQ(pick->currentGems, gems);
    GameObject* plate = GameObject::Create("Plate");
    auto* controllerZone = plate->AddComponent<ToothPickController>();
    controllerZone->ToothPick = pick;
    // The pick enters twice, and the second entry must not start another win. Entering also makes
    // the holders dynamic again, whether or not there are enough gems.
    controllerZone->OnTriggerEnter2D(*pickObject->GetComponent<CircleCollider2D>());
    controllerZone->OnTriggerEnter2D(*pickObject->GetComponent<CircleCollider2D>());
    EXPECT_EQ(pickObject->transform().GetChild(0)->gameObject().GetComponent<Rigidbody2D>()->bodyType,
              RigidbodyType2D::Dynamic);
    EXPECT_EQ(Starts() - before, gems == 8 ? 1 : 0);
  }
}

TEST_F(GoalZoneTest, NoseFinalColFreesTheItemWhereItIsAndLetsItFall) {
  MakeZone<NoseFinalCol>();
  GameObject* nose = GameObject::Create("Nose");
  nose->transform().SetPosition({0, 3, 0});
  nose->AddComponent<Rigidbody2D>()->gravityScale = 0;
  GameObject* hair = GameObject::Create("NoseHair");
  hair->SetTag("PlayerMain");
  // The false keeps the local values instead of the world ones, so the hair starts at the nose and
  // is then set 0.3 to its side.
  hair->transform().SetParent(&nose->transform(), false);
  hair->transform().SetLocalPosition({0.3f, 0, 0});
  auto* circle = hair->AddComponent<CircleCollider2D>();
  circle->radius = 0.2f;
  circle->isTrigger = true;  // rides on the nose's body until it is pulled out
  Frames(1);

  // Moving the nose to x -0.3 brings the hair, 0.3 further right, to x 0 in the zone. The nose
  // itself has no collider, so it cannot set the zone off.
  nose->transform().SetPosition({-0.3f, 0, 0});
  Frames(2);
  EXPECT_TRUE(hair->CompareTag("Untagged"));
  EXPECT_EQ(hair->transform().parent(), nullptr);
  EXPECT_NEAR(hair->transform().position().x, 0, 0.05f);  // where it was, not its old local offset
  // The hair had no body of its own, so the zone has to add one and make the collider solid for it
  // to fall by itself.
  auto* body = hair->GetComponent<Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->bodyType, RigidbodyType2D::Dynamic);
  EXPECT_FALSE(circle->isTrigger);
  EXPECT_EQ(Pulses(), 1);
  EXPECT_EQ(Starts(), 1);
  EXPECT_FALSE(dragger->activeSelf());

  float y = hair->transform().position().y;
  RunFor(0.5);
  EXPECT_LT(hair->transform().position().y, y - 0.5f);  // it falls; the nose stays
  EXPECT_NEAR(nose->transform().position().y, 0, 0.01f);
}

// BabyCell and KillBictaria keep no guard: the retag makes each item count once, and every
// fresh "Col" item hands off again (the flow ignores the repeats).
TEST_F(GoalZoneTest, UnguardedZonesHandOffForEachNewColItem) {
  auto* probe = dragger->AddComponent<HandleProbe>();
  struct Case {
    const char* name;
    std::function<Behaviour*(GoalZoneTest&)> make;
  };
  const Case cases[] = {
      {"BabyCell", [](GoalZoneTest& t) -> Behaviour* { return t.MakeZone<BabyCell>(); }},
      {"KillBictaria", [](GoalZoneTest& t) -> Behaviour* { return t.MakeZone<KillBictaria>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The handle went down in the previous case. It has to be on again, and the probe reset, or
    // the probe would keep the old reading.
    dragger->SetActive(true);
    probe->startsWhenDisabled = -1;
    Haptics::ClearRecorded();
    int before = Starts();
    // The zones' scene references are left unset, so the win must be handed off without them.
    Behaviour* zone = c.make(*this);
    GameObject* stranger = MakeItem("PlayerMain", {-1, 3});
    GameObject* first = MakeItem("Col");
    GameObject* second = MakeItem("Col", {1, 3});
    Frames(1);

    MoveInto(stranger);
    EXPECT_TRUE(stranger->CompareTag("PlayerMain"));
    EXPECT_EQ(Starts() - before, 0);
    MoveOut(stranger);

    // Read just before the entry. The probe must find the same number when the handle is switched
    // off; one more would mean that the win had started first.
    int startsAtEntry = Mechanics::LevelCompStarts();
    MoveInto(first);
    EXPECT_TRUE(first->CompareTag("Untagged"));
    EXPECT_EQ(Starts() - before, 1);
    EXPECT_EQ(Pulses(), 1);
    EXPECT_FALSE(dragger->activeSelf());
    EXPECT_EQ(probe->startsWhenDisabled, startsAtEntry);  // the handle goes down before the win sequence
    MoveOut(first);
    MoveInto(first);
    EXPECT_EQ(Starts() - before, 1);

    // The handle is already off by now, which must not stop the second start.
    MoveInto(second);
    EXPECT_EQ(Starts() - before, 2);
    EXPECT_EQ(Pulses(), 2);
    for (GameObject* object : {stranger, first, second, &zone->gameObject()}) Destroy(object);
    Frames(1);
  }
}

TEST_F(GoalZoneTest, BabyCellLetsGoOfTheCellShrinksItThenGrowsTheOrgan) {
  auto* zone = MakeZone<BabyCell>();
  GameObject* organ = GameObject::Create("Organ");
  organ->transform().SetPosition({3, 0, 0});
  zone->Organ = organ;
  GameObject* tether = GameObject::Create("Tether");
  tether->transform().SetPosition({0, 5, 0});
  // A kinematic anchor is not pulled by the spring, so it stays at y 5 and the cell would be drawn
  // back up if the joint remained.
  tether->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
  GameObject* cell = MakeItem("Col");
  cell->AddComponent<SpringJoint2D>()->connectedBody = tether->GetComponent<Rigidbody2D>();
  Frames(1);

  MoveInto(cell);
  EXPECT_EQ(cell->GetComponent<SpringJoint2D>(), nullptr);
  // The two effects run one after the other. At about 0.38 seconds the cell is still shrinking and
  // the organ is at 1; at about 1.28 seconds the cell is at 0 and the organ has grown to 2.
  RunFor(0.35);
  EXPECT_GT(cell->transform().localScale().x, 0.0f);
  EXPECT_FLOAT_EQ(organ->transform().localScale().x, 1);  // the organ waits for the cell to vanish
  RunFor(0.9);
  EXPECT_FLOAT_EQ(cell->transform().localScale().x, 0);
  EXPECT_FLOAT_EQ(organ->transform().localScale().x, 2);
}

TEST_F(GoalZoneTest, KillBictariaBurstsTheCapsuleAndSettlesTheGems) {
  auto* zone = MakeZone<KillBictaria>();
  GameObject* capsule = GameObject::Create("Capsule");
  GameObject* fluid = GameObject::Create("Fluid");
  fluid->SetActive(false);
  GameObject* splash = GameObject::Create("WaterParticle");
  splash->transform().SetLocalScale({0, 0, 0});
  auto controllerAsset = ScriptableObject::CreateInstance<AnimatorController>();
  // The parameter must carry exactly this name, as the zone sets it by its string.
  controllerAsset->parameters = {{"idel", false}};
  GameObject* gemsObject = GameObject::Create("Gems");
  // The object is off while the animator is set up, so that it comes on with its controller
  // already in place. The local variable keeps that asset alive for the test.
  gemsObject->SetActive(false);
  auto* gems = gemsObject->AddComponent<Animator>();
  gems->controller = controllerAsset.get();
  gemsObject->SetActive(true);
  zone->Capsule = capsule;
  zone->Fluid = fluid;
  zone->WaterParticle = splash;
  zone->gems = gems;
  GameObject* item = MakeItem("Col");
  Frames(1);

  MoveInto(item);
  EXPECT_TRUE(fluid->activeSelf());
  EXPECT_FALSE(capsule->activeSelf());
  EXPECT_TRUE(gems->GetBool("idel"));
  // The splash starts at size 0 and grows, so it needs time, while the three checks above hold at
  // once.
  RunFor(0.6);
  EXPECT_FLOAT_EQ(splash->transform().localScale().x, 1);
}

TEST_F(GoalZoneTest, WaspFallsApartAtTheFirstSwatterHitOnly) {
  GameObject* waspObject = GameObject::Create("Wasp");
  waspObject->AddComponent<CircleCollider2D>()->radius = 0.5f;
  auto* wasp = waspObject->AddComponent<WaspController>();
  GameObject* parts[3];
  for (int i = 0; i < 3; ++i) {
    parts[i] = GameObject::Create("Part");
    parts[i]->transform().SetParent(&waspObject->transform(), false);
    parts[i]->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    auto* circle = parts[i]->AddComponent<CircleCollider2D>();
    circle->radius = 0.2f;
    circle->isTrigger = true;
    wasp->BodyParts.push_back(parts[i]);
  }
  for (GameObject* wing : {parts[1], parts[2]}) {
    // A loop count of -1 never ends, so these tweens stop only if the wasp stops them. They act on
    // the wings' transforms, which outlive the hit.
    Tweens::LocalRotate(wing->transform(), {0, 0, 30}, 0.1f).SetLoops(-1, LoopType::Yoyo);
    wasp->WaspWings.push_back(wing);
  }
  GameObject* blood = GameObject::Create("Blood");
  blood->SetActive(false);
  wasp->Blood = blood;
  auto* smash = waspObject->AddComponent<AudioSource>();
  // The sound must not start by itself, or it could be playing without a hit.
  smash->playOnAwake = false;
  smash->clip = AudioClip::Load("sounds/hit.wav");
  wasp->BeeSmashSound = smash;
  GameObject* hand = MakeItem("Player", {-1, 3});
  GameObject* swatter = MakeItem("Col");
  Frames(1);

  // This visitor has the wrong tag, and the guard must stay up for the real hit that follows.
  MoveInto(hand);  // not the swatter: the wasp keeps flying
  EXPECT_TRUE(wasp->onetime);
  EXPECT_FALSE(blood->activeSelf());
  MoveOut(hand);

  MoveInto(swatter);
  EXPECT_FALSE(wasp->onetime);
  EXPECT_TRUE(smash->isPlaying());
  EXPECT_TRUE(blood->activeSelf());
  for (GameObject* part : parts) {
    EXPECT_EQ(part->GetComponent<Rigidbody2D>(), nullptr);
    EXPECT_EQ(part->GetComponent<CircleCollider2D>(), nullptr);
  }
  EXPECT_FALSE(Tweens::IsTweening(&parts[1]->transform()));
  EXPECT_FALSE(Tweens::IsTweening(&parts[2]->transform()));
  EXPECT_EQ(Starts(), 1);
  EXPECT_FALSE(dragger->activeSelf());

  // Sound and blood are put back by hand, so that a second reaction would show. Otherwise they
  // would still be on from the first hit.
  smash->Stop();
  blood->SetActive(false);
  MoveOut(swatter);
  MoveInto(swatter);  // a second hit does nothing
  EXPECT_FALSE(smash->isPlaying());
  EXPECT_FALSE(blood->activeSelf());
  EXPECT_EQ(Starts(), 1);
}

TEST_F(GoalZoneTest, RemoveCellFiresOnlyForTheFirstArrival) {
  auto* zone = MakeZone<RemoveCell>();
  int fired = 0;
  GameObject* counterObject = GameObject::Create("Counter");
  counterObject->SetActive(false);
  zone->onDetect.AddListener({counterObject, "GameObject", "SetActive", OperationArgument{true}});
  GameObject* a = MakeItem("PlayerMain");
  GameObject* b = MakeItem("PlayerMain", {1, 3});
  Frames(1);
  MoveInto(a);
  // The flag adds 1 if it is on and is then switched off again, so the two arrivals are told
  // apart: 1 from the first, 0 from the second.
  fired += counterObject->activeSelf();
  counterObject->SetActive(false);
  MoveInto(b);
  fired += counterObject->activeSelf();
  EXPECT_EQ(fired, 1);
}

TEST_F(GoalZoneTest, HoneyJarTakesThePieceOffTheStickAndRearmsItASecondLater) {
  auto* jar = MakeZone<HoneyFinalCol>();
  GameObject* stick = GameObject::Create("Stick");
  // The stick has no collider, so the piece is what the jar notices. The spring is on the stick
  // and is therefore handed to the jar separately.
  stick->AddComponent<Rigidbody2D>()->gravityScale = 0;
  auto* stickCol = stick->AddComponent<TestStick>();
  GameObject* piece = MakeItem("HoneyComb");
  auto* hold = stick->AddComponent<SpringJoint2D>();
  hold->connectedBody = piece->GetComponent<Rigidbody2D>();
  jar->_stickCol = stickCol;
  jar->_stickJoint = hold;
  Frames(1);
  MoveInto(piece);
  EXPECT_EQ(hold->connectedBody.get(), nullptr);
  EXPECT_TRUE(piece->CompareTag("Untagged"));
  EXPECT_FALSE(stickCol->onetime);
  // Before this the stick is not ready to pick again. At about 1.13 seconds after the entry the
  // delay is over and the jar has set the flag.
  RunFor(1.1);
  EXPECT_TRUE(stickCol->onetime);
  // One piece does not fill the jar, so no win may have started.
  EXPECT_EQ(Starts(), 0);
}

}  // namespace
}  // namespace tf::testing
