/*
 * Checks attachments that catch, carry, release or merge objects, some of them together with the
 * goal zone that takes the object away again. The fixture offers balls, trigger zones and a Place
 * step, and a test tells the outcome from tags, parents, joints and bodies. Some tests let physics
 * find the contact, which needs overlapping shapes and frames to pass; others call the trigger or
 * collision handler directly, so that the order of touches is exact. Loops over several cases
 * destroy their objects at the end of each round, since the rounds reuse the same positions.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/mechanics/attachments/addition.h"
#include "game/mechanics/attachments/bud_col.h"
#include "game/mechanics/attachments/close_zip.h"
#include "game/mechanics/attachments/hair_pluck_col.h"
#include "game/mechanics/attachments/hair_remover.h"
#include "game/mechanics/attachments/head_col.h"
#include "game/mechanics/attachments/mouth_worms.h"
#include "game/mechanics/attachments/nail_col.h"
#include "game/mechanics/attachments/nail_collider.h"
#include "game/mechanics/attachments/ring_col.h"
#include "game/mechanics/attachments/stick_col.h"
#include "game/mechanics/conventions.h"
#include "game/mechanics/goal_zones/final_col.h"
#include "game/mechanics/goal_zones/honey_final_col.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "tests/game/mechanics/mechanics_fixture.h"

namespace tf::testing {
namespace {

// Fixture for the tests below. The count of level completions is read at the end of SetUp, so
// completions started before the test, by whatever ran earlier, do not show in Starts().
class AttachmentTest : public MechanicsTest {
 public:
  void SetUp() override {
    MechanicsTest::SetUp();
    MakeGameScene();
    MakeLevelManager();
    Frames(1);
    startsBefore = Mechanics::LevelCompStarts();
  }
  int Starts() const { return Mechanics::LevelCompStarts() - startsBefore; }

  /// A weightless dynamic ball (contacts and trigger entries need a moving body).
  GameObject* MakeBall(const std::string& name, const std::string& tag, Vector2 at, float radius = 0.3f,
                       bool trigger = false) {
    GameObject* ball = GameObject::Create(name);
    ball->SetTag(tag);
    ball->transform().SetPosition({at.x, at.y, 0});
    ball->AddComponent<Rigidbody2D>()->gravityScale = 0;
    auto* circle = ball->AddComponent<CircleCollider2D>();
    circle->radius = radius;
    circle->isTrigger = trigger;
    return ball;
  }
  /// A static trigger box.
  GameObject* MakeZone(const std::string& tag, Vector2 at, Vector2 size = {1, 1}) {
    // The zone gets no Rigidbody2D, so it stays put and whatever enters it has to bring a body
    // along.
    GameObject* zone = GameObject::Create("Zone");
    zone->SetTag(tag);
    zone->transform().SetPosition({at.x, at.y, 0});
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    box->size = size;
    return zone;
  }
  // Jumps the object to the spot and runs frames so that contacts and trigger entries there are
  // reported. Nothing between the old and the new place is touched, and something the object
  // already overlaps is not entered again until it has moved away and come back.
  void Place(GameObject* object, Vector2 at, int frames = 2) {
    object->transform().SetPosition({at.x, at.y, 0});
    Frames(frames);
  }
  static Rigidbody2D* Body(GameObject* object) { return object->GetComponent<Rigidbody2D>(); }

  int startsBefore = 0;
};

TEST_F(AttachmentTest, StickyDirtRidesOnTheBudAndCountsAtTheBinAsPlayerMain) {
  GameObject* bud = MakeBall("Bud", "Untagged", {0, 4}, 0.4f, true);
  // The bud is a trigger, so it passes into the dirt instead of pushing it away.
  bud->AddComponent<BudCol>();
  GameObject* dirt = MakeBall("Dirt", "Sticky", {3, 4});
  dirt->AddComponent<HingeJoint2D>();  // stuck in the ear: hinged to the world
  GameObject* stranger = MakeBall("Pebble", "Untagged", {-3, 4});
  GameObject* bin = MakeZone("Untagged", {0, -4}, {2, 2});
  auto* goal = bin->AddComponent<FinalCol>();
  Frames(1);

  Place(bud, {-3, 4});  // not sticky: nothing happens to it
  EXPECT_NE(Body(stranger), nullptr);
  EXPECT_EQ(stranger->transform().parent(), nullptr);

  // The centres are 0.4 apart and the radii add up to 0.7, so the bud overlaps the dirt. The
  // pick-up turns a free body into a passenger: the hinge and the body go, the bud becomes the
  // parent and the tag changes to the one the bin counts.
  Place(bud, {2.6f, 4});
  EXPECT_TRUE(dirt->CompareTag("PlayerMain"));
  EXPECT_EQ(Body(dirt), nullptr);
  EXPECT_EQ(dirt->GetComponent<HingeJoint2D>(), nullptr);
  EXPECT_EQ(dirt->transform().parent(), &bud->transform());
  EXPECT_NEAR(dirt->transform().position().x, 3, 0.05f);  // picked up where it was

  Place(bud, {1, 1});
  Vector3 offset = dirt->transform().position() - bud->transform().position();
  // The dirt was picked up at x = 3 with the bud at 2.6, and that gap of 0.4 has to stay the same
  // wherever the bud goes.
  EXPECT_NEAR(offset.x, 0.4f, 0.05f);
  EXPECT_NEAR(offset.y, 0, 0.05f);
  EXPECT_EQ(Starts(), 0);

  // With the dirt riding 0.4 to the right, it arrives at the centre of the bin. The bud is in the
  // bin as well but is Untagged, so the counter stands at 1, not 2.
  Place(bud, {-0.4f, -4});
  EXPECT_EQ(goal->counter, 1);
  EXPECT_TRUE(dirt->CompareTag("Untagged"));
  EXPECT_EQ(Starts(), 1);
  EXPECT_EQ(Mechanics::LastCompletion().behaviour, "FinalCol");
}

TEST_F(AttachmentTest, HeadHooksAWormKeepsItsFirstPartAndDropsItAtTheFinish) {
  GameObject* head = MakeBall("Head", "Untagged", {-3, 0});
  auto* hook = head->AddComponent<HeadCol>();
  // Makes a worm with three tagged parts as its children. The first part is PlayerMain and the
  // others Sticky, so the test can tell a part that kept its tag from one that lost it.
  auto makeWorm = [&](Vector2 at) {
    GameObject* worm = MakeBall("Worm", "Sticky", at);
    auto* parts = worm->AddComponent<MouthWorms>();
    for (const char* tag : {"PlayerMain", "Sticky", "Sticky"}) {
      GameObject* part = GameObject::Create("Part");
      part->SetTag(tag);
      part->transform().SetParent(&worm->transform(), false);
      parts->_Objs.push_back(part);
    }
    return worm;
  };
  GameObject* worm = makeWorm({0, 0});
  GameObject* second = makeWorm({4, 4});
  MakeZone("Finish", {-4, -5}, {2, 2});
  Frames(1);

  // At 0.5 apart the two balls of radius 0.3 overlap. The head makes its own hinge on contact,
  // which is why the test looks for one that was not there before.
  Place(head, {-0.5f, 0});
  auto* hinge = head->GetComponent<HingeJoint2D>();
  ASSERT_NE(hinge, nullptr);
  EXPECT_EQ(hook->_joint.get(), hinge);
  EXPECT_EQ(hinge->connectedBody.get(), Body(worm));
  EXPECT_EQ(hinge->anchor, (Vector2{0, 0}));
  EXPECT_FALSE(hook->onetime);
  EXPECT_EQ(hook->Detected.get(), worm->GetComponent<MouthWorms>());
  const auto& parts = worm->GetComponent<MouthWorms>()->_Objs;
  // Only the first part stays PlayerMain; the others are cleared to Untagged once the worm is
  // hooked.
  EXPECT_EQ(parts[0]->tag(), "PlayerMain");
  EXPECT_EQ(parts[1]->tag(), "Untagged");
  EXPECT_EQ(parts[2]->tag(), "Untagged");

  for (int i = 0; i < 30; ++i) {  // the head pulls the worm along on the hinge
    // The speed is set anew each frame, because the weight of the worm on the hinge would slow the
    // head down. At 5 units a second for half a second the head travels about 2.5 units, to near
    // (-2, -2), and the worm has to follow within 0.8.
    Body(head)->SetVelocity({-3, -4});
    Frames(1);
  }
  Body(head)->SetVelocity({0, 0});
  EXPECT_LT(worm->transform().position().y, -1.0f);
  EXPECT_LT(Vector3::Distance(worm->transform().position(), head->transform().position()), 0.8f);

  // Reaching the Finish zone removes the hinge and sets onetime back to true, and without that the
  // second worm could not be hooked.
  Place(head, {-4, -5});
  EXPECT_EQ(head->GetComponent<HingeJoint2D>(), nullptr);
  EXPECT_FALSE(hook->_joint);
  EXPECT_TRUE(hook->onetime);
  Place(head, {3.5f, 4});  // free again: the next worm hooks
  ASSERT_NE(head->GetComponent<HingeJoint2D>(), nullptr);
  EXPECT_EQ(head->GetComponent<HingeJoint2D>()->connectedBody.get(), Body(second));
}

TEST_F(AttachmentTest, RingAndNailCatchOnlyTheFirstPlayerTool) {
  for (bool nail : {false, true}) {
    SCOPED_TRACE(nail ? "NailCol" : "RingCol");
    GameObject* catcher = MakeBall(nail ? "Nail" : "Ring", "Untagged", {0, 0}, 0.4f);
    // A kinematic catcher is not pushed by the balls that hit it, so it stays at the origin and
    // the distances below hold.
    Body(catcher)->SetBodyType(RigidbodyType2D::Kinematic);
    auto* joint = catcher->AddComponent<HingeJoint2D>();
    joint->SetEnabled(false);
    GameObject* plank = GameObject::Create("Plank");
    plank->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    auto* plankJoint = plank->AddComponent<HingeJoint2D>();
    GameObject* images[2] = {GameObject::Create("Image"), GameObject::Create("Image1")};
    // Points to the guard of whichever class this round tests, so the checks below serve both.
    bool* onetime = nullptr;
    if (nail) {
      auto* col = catcher->AddComponent<NailCol>();
      col->_joint = joint;
      col->Other_joint = plankJoint;
      col->RotateImage = images[0];
      col->RotateImage1 = images[1];
      onetime = &col->onetime;
    } else {
      auto* col = catcher->AddComponent<RingCol>();
      col->_joint = joint;
      onetime = &col->onetime;
    }
    GameObject* stranger = MakeBall("Stranger", "Col", {-3, 0});
    GameObject* tool = MakeBall("Tool", "Player", {3, 0});
    GameObject* late = MakeBall("Late", "Player", {0, 3});
    Frames(1);

    // The radii add up to 0.7, so a ball at 0.6 touches the catcher. The wrong tag leaves the
    // joint off and the guard up, so the tool that follows can still be caught.
    Place(stranger, {-0.6f, 0});
    EXPECT_FALSE(joint->enabled());
    EXPECT_TRUE(*onetime);
    Place(tool, {0.6f, 0});
    EXPECT_TRUE(joint->enabled());
    EXPECT_EQ(joint->connectedBody.get(), Body(tool));
    EXPECT_FALSE(*onetime);
    // The late tool touches in the same way, but the guard is already down and the joint keeps the
    // first one.
    Place(late, {0, 0.6f});
    EXPECT_EQ(joint->connectedBody.get(), Body(tool));
    if (nail) {
      EXPECT_EQ(plankJoint->connectedBody.get(), Body(catcher));
      RunFor(0.4);
      EXPECT_NEAR(images[0]->transform().localEulerAngles().z, 12, 0.01f);
      // The second image turns the other way: -4 degrees is read back as 356.
      EXPECT_NEAR(images[1]->transform().localEulerAngles().z, 356, 0.01f);
    }
    for (GameObject* object : {catcher, plank, images[0], images[1], stranger, tool, late}) Destroy(object);
    Frames(1);
  }
}

// Both keep a public guard that level data must set: left false, they never act.
TEST_F(AttachmentTest, NailColliderAndHairRemoverActOnceAndOnlyWhenArmed) {
  struct Case {
    const char* name;
    bool nailCollider;
    bool armed;
  };
  const Case cases[] = {
      {"NailCollider armed", true, true},
      {"NailCollider left unarmed", true, false},
      {"HairRemover armed", false, true},
      {"HairRemover left unarmed", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* holder = GameObject::Create("Holder");
    holder->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    GameObject* held = MakeBall("Held", "Untagged", {0, -2});
    auto* spring = holder->AddComponent<SpringJoint2D>();
    spring->connectedBody = Body(held);
    auto* hinge = holder->AddComponent<HingeJoint2D>();
    GameObject* stranger = MakeBall("Stranger", "Sticky", {1, 1});
    GameObject* first = MakeBall("Hair", "PlayerMain", {2, 2});
    GameObject* second = MakeBall("Hair", "PlayerMain", {3, 3});
    Behaviour* behaviour = nullptr;
    if (c.nailCollider) {
      auto* nail = holder->AddComponent<NailCollider>();
      // The guard is false on a new component, so each case that should act has to set it.
      EXPECT_FALSE(nail->onetime);
      nail->onetime = c.armed;
      nail->Connector = spring;
      nail->HingeConnector = hinge;
      behaviour = nail;
    } else {
      auto* remover = holder->AddComponent<HairRemover>();
      EXPECT_FALSE(remover->onetime);
      remover->onetime = c.armed;
      remover->Connector = spring;
      behaviour = remover;
    }
    // The handler is called directly, in a fixed order: a stranger with the wrong tag, the hair to
    // take, then another hair that must be left alone because the guard has dropped.
    for (GameObject* item : {stranger, first, second})
      behaviour->OnTriggerEnter2D(*item->GetComponent<CircleCollider2D>());

    // An armed NailCollider lets go of what the spring held and puts the first hair on the hinge.
    // An armed HairRemover moves the spring to the first hair and leaves the hinge alone. Unarmed,
    // both keep the spring on the held ball and the hinge empty.
    Rigidbody2D* springTarget = c.armed ? (c.nailCollider ? nullptr : Body(first)) : Body(held);
    EXPECT_EQ(spring->connectedBody.get(), springTarget);
    EXPECT_EQ(hinge->connectedBody.get(), c.armed && c.nailCollider ? Body(first) : nullptr);
    for (GameObject* object : {holder, held, stranger, first, second}) Destroy(object);
    Frames(1);
  }
}

TEST_F(AttachmentTest, HairPluckSpringTakesEachHairThatTouchesIt) {
  GameObject* tweezers = GameObject::Create("Tweezers");
  tweezers->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
  auto* spring = tweezers->AddComponent<SpringJoint2D>();
  auto* pluck = tweezers->AddComponent<HairPluckCol>();
  pluck->_Joint = spring;
  // Builds the contact by hand and passes it to the handler, so no ball has to move and each touch
  // happens exactly once.
  auto touch = [&](GameObject* item) {
    Collision2D contact;
    contact.collider = item->GetComponent<CircleCollider2D>();
    contact.rigidbody = Body(item);
    pluck->OnCollisionEnter2D(contact);
  };
  GameObject* skin = MakeBall("Skin", "Skin", {1, 0});
  GameObject* hairs[2] = {MakeBall("Hair", "PlayerMain", {2, 0}), MakeBall("Hair", "PlayerMain", {3, 0})};
  LogCapture log;

  touch(skin);
  EXPECT_EQ(spring->connectedBody.get(), nullptr);
  EXPECT_EQ(log.Count(LogType::Error, "Coll"), 0);
  touch(hairs[0]);
  EXPECT_EQ(spring->connectedBody.get(), Body(hairs[0]));
  // There is no guard here, unlike in the other catchers: a second hair replaces the first on the
  // spring.
  touch(hairs[1]);
  EXPECT_EQ(spring->connectedBody.get(), Body(hairs[1]));
  // One error line is logged for each hair taken and none for the skin, which makes two.
  EXPECT_EQ(log.Count(LogType::Error, "Coll"), 2);
}

TEST_F(AttachmentTest, StickPicksOnePieceAndLetsOutTheBeesOnlyFromABeePiece) {
  struct Case {
    const char* tag;
    bool picks;
    bool bees;
  };
  const Case cases[] = {{"HoneyComb", true, false}, {"BeeHoneyComb", true, true}, {"Sticky", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    GameObject* stickObject = GameObject::Create("Stick");
    stickObject->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    auto* stick = stickObject->AddComponent<StickCol>();
    stick->Connector = stickObject->AddComponent<SpringJoint2D>();
    GameObject* bees = GameObject::Create("Bees");
    bees->SetActive(false);
    stick->BeesAttack = bees;
    auto* sound = stickObject->AddComponent<AudioSource>();
    sound->playOnAwake = false;
    sound->clip = AudioClip::Load("sounds/pop.wav");
    stick->AttachSound = sound;
    GameObject* piece = MakeBall("Piece", c.tag, {1, 0});
    GameObject* next = MakeBall("Piece", "HoneyComb", {2, 0});

    // The piece under test comes first and an ordinary honeycomb second. If the first is picked,
    // the second must be ignored; if it is not, as with Sticky, the second is picked. Either way
    // one piece ends up on the spring, so the guard is down and the sound plays in each case,
    // while the bees depend on the first tag.
    stick->OnTriggerEnter2D(*piece->GetComponent<CircleCollider2D>());
    stick->OnTriggerEnter2D(*next->GetComponent<CircleCollider2D>());
    EXPECT_EQ(stick->Connector->connectedBody.get(), c.picks ? Body(piece) : Body(next));
    EXPECT_FALSE(stick->onetime);
    EXPECT_EQ(bees->activeSelf(), c.bees);
    EXPECT_TRUE(sound->isPlaying());
    for (GameObject* object : {stickObject, bees, piece, next}) Destroy(object);
    Frames(1);
  }
}

TEST_F(AttachmentTest, HoneyJarTakesThePieceOffTheStickWhichPicksTheNextASecondLater) {
  GameObject* stickObject = MakeBall("Stick", "Untagged", {0, 4}, 0.3f, true);
  auto* stick = stickObject->AddComponent<StickCol>();
  auto* spring = stickObject->AddComponent<SpringJoint2D>();
  stick->Connector = spring;
  GameObject* jar = MakeZone("Untagged", {0, -4}, {2, 2});
  auto* honey = jar->AddComponent<HoneyFinalCol>();
  // The jar needs both the stick and its spring: it empties the spring and, after a wait, lets the
  // stick pick again.
  honey->_stickCol = stick;
  honey->_stickJoint = spring;
  GameObject* first = MakeBall("Comb", "HoneyComb", {3, 4});
  GameObject* second = MakeBall("Comb", "HoneyComb", {-3, 4});
  Frames(1);

  Place(stickObject, {3, 4});
  EXPECT_EQ(spring->connectedBody.get(), Body(first));
  Place(stickObject, {-3, 4});  // busy: the second piece stays where it is
  EXPECT_EQ(spring->connectedBody.get(), Body(first));
  // Takes the stick away from the second comb, so that coming back later is a new entry. A stick
  // that stayed there would already overlap it and get no further trigger entry.
  Place(stickObject, {3, 4});
  Place(first, {0, -4});
  EXPECT_EQ(spring->connectedBody.get(), nullptr);
  EXPECT_TRUE(first->CompareTag("Untagged"));
  // Waits out the second during which the stick does not pick yet, with 0.1 s to spare.
  RunFor(1.1);
  Place(stickObject, {-3, 4});
  EXPECT_EQ(spring->connectedBody.get(), Body(second));
}

TEST_F(AttachmentTest, ZipTeethCloseOneByOneBehindTheSlider) {
  GameObject* slider = MakeBall("Slider", "Untagged", {0, -1}, 0.3f, true);
  slider->AddComponent<CloseZip>();
  auto makeTooth = [&](const std::string& tag, Vector2 at) {
    // Each tooth is 0.2 high and they stand 1 apart, so a slider of radius 0.3 overlaps one at a
    // time.
    GameObject* tooth = MakeZone(tag, at, {0.4f, 0.2f});
    tooth->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    return tooth;
  };
  GameObject* teeth[3] = {makeTooth("zip", {0, 0}), makeTooth("zip", {0, 1}), makeTooth("zip", {0, 2})};
  GameObject* button = makeTooth("Untagged", {0, 3});
  Frames(1);
  // A closed tooth has become solid and moves under physics; an open one is still a kinematic
  // trigger.
  auto closed = [&](GameObject* tooth) {
    return !tooth->GetComponent<BoxCollider2D>()->isTrigger && Body(tooth)->bodyType == RigidbodyType2D::Dynamic;
  };

  Place(slider, {0, 0});
  Place(slider, {0, 1});
  EXPECT_TRUE(closed(teeth[0]));
  // The slider is still on this tooth, so a tooth closes soon after being reached and does not
  // wait for the slider to move on.
  EXPECT_TRUE(closed(teeth[1]));
  EXPECT_FALSE(closed(teeth[2]));
  Place(slider, {0, 2});
  Place(slider, {0, 3});
  EXPECT_TRUE(closed(teeth[2]));
  // The button has the same shape and body as a tooth but not the zip tag, so passing it changes
  // nothing.
  EXPECT_FALSE(closed(button));
}

TEST_F(AttachmentTest, EqualBallsMergeOnceIntoTheirSumWhichGrowsAndThenFalls) {
  auto makeNumber = [&](const std::string& name, Vector2 at) {
    GameObject* ball = MakeBall(name, "Untagged", at);
    ball->AddComponent<SpriteRenderer>();
    return ball;
  };
  // A sum waits hidden, small and kinematic, far from the other balls, until a merge shows it.
  auto makeSum = [&] {
    GameObject* sum = makeNumber("4", {5, 5});
    Body(sum)->SetBodyType(RigidbodyType2D::Kinematic);
    sum->transform().SetLocalScale({0.2f, 0.2f, 0.2f});
    sum->SetActive(false);
    return sum;
  };
  GameObject* a = makeNumber("2", {-3, 0});
  GameObject* b = makeNumber("2", {3, 0});
  GameObject* four = makeNumber("4", {0, 3});
  GameObject* sums[2] = {makeSum(), makeSum()};
  // Each ball names its own sum, as level data may: a pair must still give one ball.
  a->AddComponent<Addition>()->BallNo24 = sums[0];
  b->AddComponent<Addition>()->BallNo24 = sums[1];
  four->AddComponent<Addition>();
  Frames(1);

  // The balls are 0.5 apart and overlap, so it is the differing names, not the distance, that stop
  // the merge.
  Place(a, {0, 2.5f});  // 2 and 4 do not add up
  EXPECT_TRUE(a->GetComponent<SpriteRenderer>()->enabled());
  EXPECT_TRUE(four->GetComponent<CircleCollider2D>()->enabled());

  Place(a, {-2, 0});
  // Both balls touch at the same moment and each could show its own sum. The pair must be handled
  // once, whichever of the two is told first.
  Place(b, {-1.6f, 0});
  for (GameObject* ball : {a, b}) {
    EXPECT_FALSE(ball->GetComponent<SpriteRenderer>()->enabled());
    EXPECT_FALSE(ball->GetComponent<CircleCollider2D>()->enabled());
  }
  // Exactly one sum is showing: the check fails if both are active and also if neither is.
  ASSERT_NE(sums[0]->activeSelf(), sums[1]->activeSelf());
  GameObject* sum = sums[0]->activeSelf() ? sums[0] : sums[1];
  // The sum appears midway between the pair: (-2 + -1.6) / 2 = -1.8.
  EXPECT_NEAR(sum->transform().position().x, -1.8f, 0.05f);
  EXPECT_NEAR(sum->transform().position().y, 0, 0.05f);
  EXPECT_EQ(Body(sum)->bodyType, RigidbodyType2D::Kinematic);  // it grows first
  RunFor(0.25);
  // Within 0.25 s the scale has gone from 0.2 to 0.8, and only then does the body turn dynamic and
  // start to fall.
  EXPECT_FLOAT_EQ(sum->transform().localScale().x, 0.8f);
  EXPECT_EQ(Body(sum)->bodyType, RigidbodyType2D::Dynamic);
}

}  // namespace
}  // namespace tf::testing
