/*
 * Runs targets that react when a tool arrives, and a tree that needs two strokes, checking both
 * what changes at once and what follows on a timer. Each test builds a target with its references,
 * lets a frame pass so it can wake, strikes it, then steps time to either side of a delay. Several
 * targets clear their onetime flag when they accept an entry, which is why some tests strike
 * twice. Wins are read from shared completion records: how many started since setup, and which
 * behaviour reported the last.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/mechanics/drag/hinge_joint_disable.h"
#include "game/mechanics/drag/obj_dragger.h"
#include "game/mechanics/tool_strikes/bee_inj_col.h"
#include "game/mechanics/tool_strikes/charge_mobile_col.h"
#include "game/mechanics/tool_strikes/free_screw_cat_level.h"
#include "game/mechanics/tool_strikes/inj_col.h"
#include "game/mechanics/tool_strikes/nail_hit_level.h"
#include "game/mechanics/tool_strikes/screw_driver_col.h"
#include "game/mechanics/tool_strikes/syringe_push.h"
#include "game/mechanics/tool_strikes/tree_cut_col.h"
#include "game/mechanics/tool_strikes/water_level_col.h"
#include "platform/engine/debug.h"
#include "platform/physics/joint_2d.h"
#include "platform/render/sprite_renderer.h"
#include "sdk/core/number_text.h"
#include "tests/game/mechanics/tool_strikes_fixture.h"

// Targets that act when the tool arrives (the plug, the pipe, the screws, the sting, the
// syringe), and the tree, which is cut in two strokes with the axe put back in between.

namespace tf::testing {
namespace {

// --- Targets that act on arrival, without a speed test ---------------------------------------

TEST_F(ToolStrikeTest, PlugSnapsIntoTheSocketAndCountsASecondLater) {
  // A total of 1 lets the single plug win the level, so the whole chain from socket to counter to
  // completion is covered.
  NailHitLevel* level = MakeNailLevel(1);
  auto* socket = MakeTarget<ChargeMobileCol>("Socket", {5, 0});
  socket->nailHitLevel = level;
  socket->cutSound = MakeSource("PlugIn", "sounds/whoosh.wav");
  GameObject* charger = GameObject::Create("Charger");
  Rigidbody2D* plug = MakeTool("DetCol");
  plug->transform().SetParent(&charger->transform());
  // The cable's hinge is let go, as while the player holds the plug.
  auto* hinge = plug->gameObject().AddComponent<HingeJoint2D>();
  hinge->SetEnabled(false);
  plug->gameObject().AddComponent<HingeJointDisable>()->hingeJoint2 = hinge;
  Frames(1);

  // The plug is placed directly, not through Strike, because Strike would park it again and hide
  // where the socket leaves it.
  plug->SetPosition({5, 0});
  Frames(3);
  EXPECT_FALSE(socket->onetime);
  EXPECT_TRUE(Playing(*socket->cutSound, "whoosh"));
  EXPECT_EQ(plug->bodyType, RigidbodyType2D::Static);
  // The two components are looked up a frame after the body type, which gives their removal time
  // to take effect.
  Frames(1);
  EXPECT_EQ(plug->GetComponent<HingeJoint2D>(), nullptr);
  EXPECT_EQ(plug->GetComponent<HingeJointDisable>(), nullptr);
  // The plug was put at x 5 and ends at about 5.63 in the charger's space, so the socket moves it
  // to a seat of its own and does not leave it where it touched.
  EXPECT_NEAR(plug->transform().localPosition().x, 5.630002f, 1e-5);
  EXPECT_NEAR(plug->transform().localPosition().y, 0, 1e-5);
  // Two delays run in sequence: about a second until the socket counts on the level and re-arms,
  // then about another until the level reports its win.
  RunFor(1.0);
  EXPECT_EQ(level->currentHit, 1);
  EXPECT_TRUE(socket->onetime);
  RunFor(1.1);
  EXPECT_EQ(Winner(), "NailHitLevel");
}

TEST_F(ToolStrikeTest, PipeEndConnectsToTheMouthOnceAndTheWaterRunsOnItsTimes) {
  NailHitLevel* level = MakeNailLevel(1);
  GameObject* face = GameObject::Create("Face");
  face->transform().SetPosition({3, 0, 0});
  auto* mouthBody = face->AddComponent<Rigidbody2D>();
  mouthBody->bodyType = RigidbodyType2D::Static;
  auto* mouth = MakeTarget<WaterLevelCol>("Mouth", {3, 0});
  GameObject* seat = GameObject::Create("Seat");
  // The seat is 0.5 to the left of the mouth and 0.25 above it, so the checks can tell being moved
  // to the seat from being moved to the mouth.
  seat->transform().SetPosition({2.5f, 0.25f, 0});
  Rigidbody2D* pipeEnd = MakeTool("PipeEnd");
  auto* hinge = pipeEnd->gameObject().AddComponent<HingeJoint2D>();
  hinge->SetEnabled(false);
  GameObject* water = GameObject::Create("Water");
  water->SetActive(false);
  mouth->nailHitLevel = level;
  mouth->waterSound = MakeSource("WaterSound", "sounds/splash.wav");
  // A looping source does not end by itself, so finding it silent at the end shows that something
  // stopped it.
  mouth->waterSound->loop = true;
  mouth->waterObject = water;
  mouth->mouthBody = mouthBody;
  mouth->pipeLastPoint = hinge;
  mouth->pipeLastPos = &seat->transform();
  Rigidbody2D* stranger = MakeTool("Elbow");
  Frames(1);

  LogCapture log;
  // A body with another name is logged on entry but leaves the mouth armed, so the real connection
  // can still happen afterwards.
  Strike(*mouth, {0, 0}, stranger);
  EXPECT_EQ(log.Count(LogType::Message, "I came 0 Mouth"), 1) << "every entry is logged";
  EXPECT_TRUE(mouth->onetime);

  // The default tool makes the contact here. The pipe end is a different body, still parked far
  // away, and reaches the seat only because the mouth moves it and joins its hinge.
  Strike(*mouth, {0, 0});
  EXPECT_FALSE(mouth->onetime);
  EXPECT_TRUE(hinge->enabled());
  EXPECT_EQ(hinge->connectedBody.get(), mouthBody);
  EXPECT_NEAR(pipeEnd->position().x, 2.5f, 1e-4);
  EXPECT_NEAR(pipeEnd->position().y, 0.25f, 1e-4);
  EXPECT_TRUE(mouth->waterSound->isPlaying());
  EXPECT_FALSE(water->activeSelf());
  // These times run from the end of Strike, which has already used six frames. The water is still
  // hidden at that point, appears within the next 0.45 s, and the level counts within the 0.5 s
  // after that.
  RunFor(0.45);
  EXPECT_TRUE(water->activeSelf());
  EXPECT_EQ(level->currentHit, 0);
  RunFor(0.5);
  EXPECT_EQ(level->currentHit, 1);
  Strike(*mouth, {0, 0});  // never re-armed
  RunFor(3.0);
  EXPECT_FALSE(mouth->waterSound->isPlaying());
  EXPECT_EQ(level->currentHit, 1);
  // Still one completion after the second strike and three more seconds, so the repeated entry
  // added neither a hit nor a win.
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Winner(), "NailHitLevel");
}

TEST_F(ToolStrikeTest, ScrewsDropASecondAfterTheTipAndTheLastOneFreesTheCat) {
  auto* cat = GameObject::Create("CatLevel")->AddComponent<FreeScrewCatLevel>();
  cat->totalHit = 2;
  GameObject* board = GameObject::Create("Board");
  board->transform().SetPosition({0, -8, 0});
  cat->wood = board->AddComponent<Rigidbody2D>();
  // Kinematic keeps the board in place against gravity, and the later change to Dynamic is the
  // sign that it was released.
  cat->wood->bodyType = RigidbodyType2D::Kinematic;
  cat->catPaw = GameObject::Create("Paw");
  cat->catSound = MakeSource("Meow", "sounds/squeak.wav");
  ScrewDriverCol* screws[2];
  for (int i = 0; i < 2; ++i) {
    // The screws sit at x -2 and 2 with triggers two units wide, covering -3 to -1 and 1 to 3, so
    // a strike on one cannot reach the other.
    screws[i] = MakeTarget<ScrewDriverCol>("Screw", {i * 4.0f - 2, 0});
    screws[i]->gameObject().AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    MakeClipPlayer(screws[i]->gameObject(), {"Turn"});
    screws[i]->screwFreeLevel = cat;
  }
  Frames(1);

  Strike(*screws[0], {0, 0});
  EXPECT_EQ(Playing(*screws[0]->GetComponent<Animation>()), "Turn");
  EXPECT_FALSE(screws[0]->onetime);
  // The screw loses its collider and starts to fall only after its one-second turn. The extra 0.05
  // s keeps the check clear of the exact moment.
  RunFor(1.05);
  EXPECT_EQ(screws[0]->GetComponent<Collider2D>(), nullptr);
  EXPECT_EQ(screws[0]->GetComponent<Rigidbody2D>()->bodyType, RigidbodyType2D::Dynamic);
  EXPECT_EQ(cat->currentHit, 1);
  // One of two screws is out, so the paw must still show and the board must still be held.
  EXPECT_TRUE(cat->catPaw->activeSelf());
  EXPECT_EQ(cat->wood->bodyType, RigidbodyType2D::Kinematic);

  Strike(*screws[1], {0, 0});
  RunFor(1.05);
  EXPECT_EQ(cat->currentHit, 2);
  EXPECT_FALSE(cat->catPaw->activeSelf());
  EXPECT_EQ(cat->wood->bodyType, RigidbodyType2D::Dynamic);
  EXPECT_TRUE(cat->catSound->isPlaying());
  // The cat is freed on the last count, but the completion waits about another second, so it is
  // checked on both sides of that wait.
  EXPECT_EQ(Starts(), 0);
  RunFor(1.0);
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Winner(), "FreeScrewCatLevel");
}

TEST_F(ToolStrikeTest, StingStaysInTheSkinAndTheLevelIsWonASecondLater) {
  auto* spot = MakeTarget<BeeInjCol>("Arm");
  GameObject* bee = GameObject::Create("Bee");
  bee->transform().SetPosition({0, -6, 0});
  GameObject* sting = GameObject::Create("Sting");
  // The sting starts as a child of the bee, so finding the spot as its parent later proves that it
  // was handed over and no longer follows the bee.
  sting->transform().SetParent(&bee->transform());
  auto* stingCollider = sting->AddComponent<CircleCollider2D>();
  spot->_Col = stingCollider;
  spot->blood = GameObject::Create("Blood");
  spot->blood->SetActive(false);
  spot->CrySound = MakeSource("Cry", "sounds/fail.wav");
  Frames(1);

  Strike(*spot, {0, 0});
  EXPECT_TRUE(spot->blood->activeSelf());
  EXPECT_TRUE(Playing(*spot->CrySound, "fail"));
  EXPECT_EQ(sting->transform().parent(), &spot->transform());
  EXPECT_FALSE(stingCollider->enabled());
  EXPECT_EQ(Pulses(), 1);
  EXPECT_TRUE(dragger->activeSelf()) << "the finger keeps the bee until the win";
  // A second touch before the delay has run out must not start another completion, which the count
  // of 1 below confirms.
  Strike(*spot, {0, 0});
  RunFor(1.05);
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Winner(), "BeeInjCol");
  EXPECT_FALSE(dragger->activeSelf());
}

// --- The tree ---------------------------------------------------------------------------------

class TreeCutTest : public ToolStrikeTest {
 public:
  // Builds an axe, a cutter and everything the cutter switches, then wakes the cutter last. The
  // derived class calls the base setup first because it needs the scene and the parked tool.
  void SetUp() override {
    ToolStrikeTest::SetUp();
    GameObject* axeObject = GameObject::Create("Axe");
    // The axe's box covers y 2 to 4 and the cutter's trigger covers -1 to 1, so the axe does not
    // touch the cutter before a test moves it.
    axeObject->transform().SetPosition({0, 3, 0});
    auto* body = axeObject->AddComponent<Rigidbody2D>();
    body->gravityScale = 0;
    axeObject->AddComponent<BoxCollider2D>()->size = {2, 2};
    axe = axeObject->AddComponent<ObjDragger>();
    // Created hidden, so the cutter does not wake until all the references below are set and it is
    // switched on at the end of the setup.
    cutter = MakeTarget<TreeCutCol>("CutDetector", {0, 0}, false);
    cutter->axe = axe;
    cutter->vilocity = tool;  // the blade's body stands in for the axe's in these strikes
    cutter->_Col = cutter->GetComponent<Collider2D>();
    cutter->cutSound = MakeSource("Chop", "sounds/whoosh.wav");
    GameObject* resetAt = GameObject::Create("SecondCutPlace");
    resetAt->transform().SetPosition({0, -3.2f, 0});
    cutter->treeResetPos = &resetAt->transform();
    cutter->greenDetectort = GameObject::Create("Marker");
    // The marker's x of 0.5 differs from the reset place's 0, so a test can see that only its
    // height is taken over.
    cutter->greenDetectort->transform().SetPosition({0.5f, 0, 0});
    cutter->secondWood = GameObject::Create("UncutTrunk");
    cutter->PushIndi = GameObject::Create("PushHint");
    cutter->PushIndi->SetActive(false);
    for (int i = 0; i < 2; ++i)
      cutter->treeCutAnimation.push_back(MakeClipPlayer(*GameObject::Create("Cut"), {"Cut" + std::to_string(i)}));
    for (int i = 0; i < 4; ++i) {
      GameObject* wood = GameObject::Create("Wood" + std::to_string(i));
      // The first two woods start shown and the last two hidden, so the first cut's reveal of the
      // later pair is visible.
      wood->SetActive(i < 2);
      cutter->allWoods.push_back(wood->AddComponent<SpriteRenderer>());
    }
    cutter->gameObject().SetActive(true);
    Frames(1);
  }
  ObjDragger* axe = nullptr;
  TreeCutCol* cutter = nullptr;
};

TEST_F(TreeCutTest, OnlyFastDownwardStrokesCutAndEachEntryLogsTheSpeed) {
  struct Case {
    const char* name;
    Vector2 velocity;
  };
  // Each miss fails for one reason: a speed of exactly 10 is not above the limit, while 30 up and
  // 12 sideways are fast enough but do not point down. One cutter serves all three because a miss
  // leaves it armed.
  const Case misses[] = {{"exactly 10 down", {0, -10}}, {"30 up", {0, 30}}, {"12 sideways", {12, 0}}};
  for (const Case& c : misses) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    Strike(*cutter, c.velocity);
    EXPECT_TRUE(log.Contains(Monetization::FormatNumber(c.velocity.Magnitude())));
    EXPECT_EQ(cutter->currentCut, 0);
    EXPECT_TRUE(dragger->activeSelf());
  }
  // Just over the limit and straight down, this stroke counts, which also shows that the three
  // misses did not disarm the cutter.
  Strike(*cutter, {0, -10.01f});
  EXPECT_EQ(cutter->currentCut, 1);
}

TEST_F(TreeCutTest, FirstCutPutsTheAxeBackForASecondStrokeThatWinsAsTheWoodsFade) {
  Press({0, 3});
  Frames(2);
  // Asserted, not merely expected, because the later check that the cut ends the drag means
  // nothing unless a drag was under way.
  ASSERT_TRUE(axe->Dragg);
  Strike(*cutter, {0, -14});
  EXPECT_EQ(Playing(*cutter->treeCutAnimation[0]), "Cut0");
  EXPECT_TRUE(Playing(*cutter->cutSound, "whoosh"));
  EXPECT_FALSE(axe->enabled());
  EXPECT_FALSE(axe->Dragg);
  EXPECT_FALSE(cutter->greenDetectort->activeSelf());
  EXPECT_FALSE(dragger->activeSelf());
  EXPECT_FALSE(cutter->_Col->enabled());
  // The finger is lifted although the cut already ended the drag, so the press further down counts
  // as a new one.
  Release({0, 3});
  Frames(1);

  // oneHit after 1 s, then the axe's 0.3 s way back; the handle comes back as the axe lands.
  for (int frame = 0; frame < 120 && !dragger->activeSelf(); ++frame) Frames(1);
  // The wait above gives up after 120 frames, so a handle that stays hidden shows up as failed
  // checks here and not as a test that hangs.
  EXPECT_NEAR(axe->transform().localPosition().y, 0, 1e-4);
  EXPECT_FALSE(cutter->secondWood->activeSelf());
  EXPECT_TRUE(cutter->allWoods[2]->gameObject().activeSelf());
  EXPECT_TRUE(cutter->allWoods[3]->gameObject().activeSelf());
  EXPECT_TRUE(cutter->greenDetectort->activeSelf());
  EXPECT_NEAR(cutter->greenDetectort->transform().position().y, -3.2f, 1e-5);
  EXPECT_NEAR(cutter->greenDetectort->transform().position().x, 0.5f, 1e-5);
  // The cutter itself moves down to the reset place, so the second stroke has to land at y -3.2.
  EXPECT_NEAR(cutter->transform().position().y, -3.2f, 1e-5);
  EXPECT_TRUE(dragger->activeSelf());
  EXPECT_TRUE(axe->enabled());
  EXPECT_TRUE(cutter->PushIndi->activeSelf());
  EXPECT_TRUE(cutter->_Col->enabled());
  EXPECT_TRUE(cutter->onetime);
  EXPECT_EQ(Starts(), 0);

  // Dragging works again: the axe hangs back on the handle, and a press on it drags it.
  RunFor(1.0);
  EXPECT_NEAR(dragger->transform().position().y, 6.684209f, 1e-4);
  // The axe's place is read, not assumed, because it now hangs from a handle that has moved since
  // setup.
  const Vector3 axeAt = axe->transform().position();
  Press({axeAt.x, axeAt.y});
  Frames(2);
  EXPECT_TRUE(axe->Dragg);
  MoveTo({axeAt.x + 2, axeAt.y});
  RunFor(2.0);
  // The handle must match the finger almost exactly, while the axe hanging from it gets a looser
  // 0.2 after two seconds of settling.
  EXPECT_NEAR(dragger->transform().position().x, axeAt.x + 2, 1e-3f);
  EXPECT_NEAR(axe->transform().position().x, axeAt.x + 2, 0.2f);
  Release({axeAt.x + 2, axeAt.y});
  Frames(1);

  // Strike reads the target's position on each call, so the same call now hits the cutter at its
  // new height.
  Strike(*cutter, {0, -14});
  EXPECT_EQ(cutter->currentCut, 2);
  EXPECT_EQ(Playing(*cutter->treeCutAnimation[1]), "Cut1");
  EXPECT_FALSE(cutter->greenDetectort->activeSelf());
  // Measured from the end of Strike, the win starts between 0.4 s and 0.55 s, sooner than the full
  // second the first cut waits.
  RunFor(0.4);
  EXPECT_EQ(Starts(), 0);
  RunFor(0.15);
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Winner(), "TreeCutCol");
  RunFor(0.6);
  // All four woods must be transparent by now, including the pair that the first cut revealed.
  for (auto& wood : cutter->allWoods) EXPECT_NEAR(wood->color.a, 0, 1e-4);
}

// --- The syringe ------------------------------------------------------------------------------

TEST_F(ToolStrikeTest, PlungerWorksOnlyOnceTheNeedleIsInAndThenInjectsAndWins) {
  auto* syringeBody = MakeTool("Syringe");
  syringeBody->transform().SetPosition({-3, 0, 0});
  auto* syringe = syringeBody->gameObject().AddComponent<ObjDragger>();
  GameObject* plungerObject = GameObject::Create("Plunger");
  plungerObject->transform().SetPosition({3, 0, 0});
  auto* plungerCollider = plungerObject->AddComponent<CircleCollider2D>();
  plungerCollider->radius = 0.8f;
  // Both the plunger's collider and its behaviour start switched off. The spot must enable both
  // when the needle enters, or the plunger could be pushed too early.
  plungerCollider->SetEnabled(false);
  auto* plunger = plungerObject->AddComponent<SyringePush>();
  plunger->SetEnabled(false);
  plunger->_Fluid = GameObject::Create("Medicine");
  plunger->_Fluid->SetActive(false);
  plunger->CircleHint = GameObject::Create("TapHint");
  // The vein's trigger covers y -5 to -3, clear of both the syringe and the plunger at y 0.
  auto* spot = MakeTarget<InjCol>("Vein", {0, -4});
  spot->Syringe = syringe;
  spot->_SyringePush = plunger;
  spot->_Col = plungerCollider;
  spot->PushIndi = GameObject::Create("PushHint");
  spot->PushIndi->SetActive(false);
  spot->EnteringSound = MakeSource("Prick", "sounds/splash.wav");
  Frames(1);

  Press({3, 0});
  Frames(3);
  Release({3, 0});
  // A full second is longer than a working push needs to finish, as the timings below show, so an
  // early press that had any effect would be noticed.
  RunFor(1.0);
  EXPECT_NEAR(plungerObject->transform().localPosition().y, 0, 1e-5);
  EXPECT_FALSE(plunger->_Fluid->activeSelf());
  EXPECT_EQ(Starts(), 0);

  // The parked tool makes the contact, so the syringe does not move. What is tested is the
  // hand-over: dragging goes off and pushing comes on.
  Strike(*spot, {0, 0});
  EXPECT_FALSE(spot->onetime);
  EXPECT_TRUE(Playing(*spot->EnteringSound, "splash"));
  EXPECT_FALSE(syringe->enabled());
  EXPECT_FALSE(dragger->activeSelf());
  EXPECT_TRUE(spot->PushIndi->activeSelf());
  EXPECT_TRUE(plunger->enabled());
  EXPECT_TRUE(plungerCollider->enabled());

  Frames(2);
  Press({3, 0});
  Frames(2);
  EXPECT_FALSE(plunger->CircleHint->activeSelf());
  // The medicine shows between 0.3 s and 0.5 s after the press has been handled, while the plunger
  // is still on its way, so no win has started yet.
  RunFor(0.3);
  EXPECT_FALSE(plunger->_Fluid->activeSelf());
  RunFor(0.2);
  EXPECT_TRUE(plunger->_Fluid->activeSelf());
  EXPECT_EQ(Starts(), 0);
  RunFor(0.4);
  // The plunger started at y 0 and has no parent, so 1.74 is the full length of its push. The
  // completion is already recorded when it gets there.
  EXPECT_NEAR(plungerObject->transform().localPosition().y, 1.74f, 1e-4);
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Winner(), "SyringePush");
}
}  // namespace
}  // namespace tf::testing
