/*
 * Checks how three attachments turn objects into draggables while a level is running, and what two
 * of them demand of their content. A shared fixture builds the scene and the level manager, and
 * each derived fixture adds one attachment with its fields filled in. The egg and the pill are set
 * off through physics, by placing a ball against them and running frames; the knife is set off by
 * its distance from a target or by a direct call. The last test loads the egg and the pill from
 * JSON and compares the load error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mechanics/attachments/detect_pill.h"
#include "game/mechanics/attachments/egg_joint.h"
#include "game/mechanics/attachments/knif.h"
#include "game/mechanics/drag/obj_dragger.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/content_loader.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/transform.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/line_renderer.h"
#include "tests/game/mechanics/mechanics_fixture.h"

namespace tf::testing {
namespace {

// Base of the egg, pill and knife fixtures. The scene and the level manager are in place and have
// run a frame before a test adds its objects, so a derived SetUp has to call this one first.
class RunTimeDraggableTest : public MechanicsTest {
 public:
  void SetUp() override {
    MechanicsTest::SetUp();
    MakeGameScene();
    MakeLevelManager();
    Frames(1);
  }
  /// A weightless dynamic ball.
  GameObject* MakeBall(const std::string& name, const std::string& tag, Vector2 at, float radius = 0.3f) {
    GameObject* ball = GameObject::Create(name);
    ball->SetTag(tag);
    ball->transform().SetPosition({at.x, at.y, 0});
    ball->AddComponent<Rigidbody2D>()->gravityScale = 0;
    ball->AddComponent<CircleCollider2D>()->radius = radius;
    return ball;
  }
  static GameObject* Hidden(const std::string& name) {
    GameObject* object = GameObject::Create(name);
    object->SetActive(false);
    return object;
  }
  // Jumps the object to the spot without passing anything on the way, so it meets just what lies
  // at the new place. The two frames give physics time to report the contact and the attachment
  // time to act on it before the test looks.
  void Place(GameObject* object, Vector2 at) {
    object->transform().SetPosition({at.x, at.y, 0});
    Frames(2);
  }
  // Counts the draggers instead of looking for one, so that a second ObjDragger stacked on the
  // same object shows up.
  static int Draggers(GameObject* object) { return static_cast<int>(object->GetComponents<ObjDragger>().size()); }
};

class EggTest : public RunTimeDraggableTest {
 public:
  /// An egg held at the origin by `joints` hinges to the world, a knocker away from it.
  void MakeEgg(int joints) {
    egg = MakeBall("Egg", "Untagged", {0, 0}, 0.8f);
    egg->SetActive(false);  // wakes filled in, as loaded content does
    target = Hidden("TapHere");
    eggJoint = egg->AddComponent<EggJoint>();
    for (int i = 0; i < joints; ++i) {
      auto* hinge = egg->AddComponent<HingeJoint2D>();
      // The first hinge sits left of the centre and later ones right of it. Two separate points
      // pin the egg, while a single hinge would leave it free to swing.
      hinge->anchor = {i == 0 ? -0.5f : 0.5f, 0};
      eggJoint->hingeJoints.push_back(hinge);
    }
    eggJoint->_Target = target;
    egg->SetActive(true);
    spoon = MakeBall("Spoon", "Col", {-4, 0});
  }
  GameObject* egg = nullptr;
  GameObject* target = nullptr;
  GameObject* spoon = nullptr;
  EggJoint* eggJoint = nullptr;
};

TEST_F(EggTest, AKnockFreesTheEggAsADraggableAtHalfSpeedWithItsTapIndicator) {
  MakeEgg(3);
  Frames(1);
  // The egg's radius of 0.8 and the spoon's 0.3 add up to 1.1, so at this distance the two just
  // touch.
  Place(spoon, {-1.1f, 0});  // not a "Player" tool
  EXPECT_EQ(egg->GetComponents<HingeJoint2D>().size(), 3u);
  EXPECT_EQ(Draggers(egg), 0);
  // Moving away ends the first contact, so the return with the new tag is a fresh one.
  Place(spoon, {-4, 0});
  spoon->SetTag("Player");
  Place(spoon, {-1.1f, 0});
  EXPECT_EQ(egg->GetComponents<HingeJoint2D>().size(), 1u);  // the first two only
  EXPECT_FALSE(eggJoint->onetime);
  EXPECT_TRUE(target->activeSelf());
  ASSERT_EQ(Draggers(egg), 1);
  EXPECT_EQ(egg->GetComponent<ObjDragger>()->clickCircle.get(), target);

  Place(spoon, {-4, 0});
  Press({0.3f, 0});
  Frames(1);
  EXPECT_FALSE(target->activeSelf());
  EXPECT_EQ(dragger->GetComponent<SpringJoint2D>()->connectedBody.get(), egg->GetComponent<Rigidbody2D>());
  // The aim is far enough off that the dragger cannot reach it in one frame, so the distance
  // covered in that frame is its speed: 8 units a second at 60 frames a second is about 0.133. One
  // frame passes first, so that the measured frame is one of steady motion.
  MoveTo({4, 0});
  Frames(1);
  Vector3 from = dragger->transform().position();
  Frames(1);
  EXPECT_NEAR(Vector3::Distance(from, dragger->transform().position()), 8.0f / 60, 1e-3);
  Release({4, 0});
  Frames(1);
}

// Built by code, an egg short of joints still cracks without reading past its list.
TEST_F(EggTest, AnEggBuiltWithTooFewJointsStillCracksSafely) {
  // The list holds one hinge where a full egg loses two. That one goes, none is left, and the egg
  // still gets exactly one dragger.
  MakeEgg(1);
  spoon->SetTag("Player");
  Frames(1);
  Place(spoon, {-1.1f, 0});
  EXPECT_TRUE(egg->GetComponents<HingeJoint2D>().empty());
  EXPECT_EQ(Draggers(egg), 1);
}

class PillTest : public RunTimeDraggableTest {
 public:
  // Builds a pill with the given number of indicators and four hairs in three groups. The number
  // may be lower than the number of groups, which is how a test gets a group with no indicator.
  void MakePill(int indicators) {
    GameObject* zone = GameObject::Create("Pill");
    zone->SetActive(false);  // wakes filled in, as loaded content does
    auto* box = zone->AddComponent<BoxCollider2D>();
    box->isTrigger = true;
    pill = zone->AddComponent<DetectPill>();
    capsule = GameObject::Create("Capsule");
    fluid = Hidden("Fluid");
    pill->Capsule = capsule;
    pill->Fluid = fluid;
    for (int i = 0; i < indicators; ++i) pill->Indis.push_back(Hidden("Indicator"));
    for (int i = 0; i < 4; ++i) hairs.push_back(MakeBall("Hair", "Untagged", {-3.0f + i, 4}));
    hairs[3]->AddComponent<ObjDragger>();  // draggable already in level data
    pill->Hairdrag = {hairs[0], hairs[1], hairs[2]};
    // Groups and indicators pair up by position: HairDrag1 with Indis[0], HairDrag2 with Indis[1],
    // HairDrag3 with Indis[2]. The third group has two hairs, which share one indicator, and
    // hairs[3] already has a dragger that must be reused.
    pill->HairDrag1 = {hairs[0]};
    pill->HairDrag2 = {hairs[1]};
    pill->HairDrag3 = {hairs[2], hairs[3]};
    zone->SetActive(true);
  }
  GameObject* Indicator(int i) const { return pill->Indis[i].get(); }
  // The hair must already have an ObjDragger, so call this only after a drop has reached the pill,
  // except for hairs[3], which has one from the start.
  GameObject* ClickCircle(int hair) const { return hairs[hair]->GetComponent<ObjDragger>()->clickCircle.get(); }

  DetectPill* pill = nullptr;
  GameObject* capsule = nullptr;
  GameObject* fluid = nullptr;
  std::vector<GameObject*> hairs;
};

TEST_F(PillTest, ADropDissolvesTheCapsuleAndHandsOutHairsWithTheirIndicators) {
  MakePill(3);
  GameObject* stranger = MakeBall("Finger", "PlayerMain", {3, -3});
  GameObject* drops[2] = {MakeBall("Drop", "Col", {-3, -3}), MakeBall("Drop", "Col", {0, -3})};
  Frames(1);
  // The tag decides: a PlayerMain ball in the zone leaves the capsule whole, while a Col ball at
  // the same spot dissolves it.
  Place(stranger, {0, 0});
  EXPECT_TRUE(capsule->activeSelf());
  EXPECT_EQ(Draggers(hairs[0]), 0);

  Place(drops[0], {0, 0});
  EXPECT_FALSE(capsule->activeSelf());
  EXPECT_TRUE(fluid->activeSelf());
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Indicator(i)->activeSelf());
  EXPECT_EQ(ClickCircle(0), Indicator(0));
  EXPECT_EQ(ClickCircle(1), Indicator(1));
  EXPECT_EQ(ClickCircle(2), Indicator(2));
  EXPECT_EQ(ClickCircle(3), Indicator(2));

  Place(drops[1], {0.1f, 0});  // every drop acts again, without stacking draggers
  for (GameObject* hair : hairs) EXPECT_EQ(Draggers(hair), 1);
}

// Built by code, a group without an indicator is left without one.
TEST_F(PillTest, AGroupBuiltWithoutAnIndicatorIsLeftWithoutOne) {
  // With two indicators the third group has no partner. Its hairs are still looked up through
  // their draggers below, so they must have been handed out, but with a null clickCircle.
  MakePill(2);
  GameObject* drop = MakeBall("Drop", "Col", {-3, -3});
  Frames(1);
  Place(drop, {0, 0});
  EXPECT_EQ(ClickCircle(0), Indicator(0));
  EXPECT_EQ(ClickCircle(1), Indicator(1));
  EXPECT_EQ(ClickCircle(2), nullptr);
  EXPECT_EQ(ClickCircle(3), nullptr);
}

class KnifeTest : public RunTimeDraggableTest {
 public:
  void SetUp() override {
    RunTimeDraggableTest::SetUp();
    knifeObject = GameObject::Create("Knife");
    knifeObject->transform().SetPosition({-4, 0, 0});
    knife = knifeObject->AddComponent<Knif>();
    knife->KnifObj = knifeObject;
    target = GameObject::Create("Cut");
    target->transform().SetPosition({0, 0, 5});  // depth does not count
    knife->targetObj = target;
    bone1 = GameObject::Create("Bone1");
    // Kinematic bodies are not moved by gravity or joints, so both bones stay where they are until
    // the cut.
    bone1->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    bone1->AddComponent<BoxCollider2D>();
    bone1->AddComponent<SpringJoint2D>();
    bone2 = GameObject::Create("Bone2");
    bone2->transform().SetPosition({0, -3, 0});
    bone2->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    bone2->AddComponent<BoxCollider2D>();
    bone2->AddComponent<HingeJoint2D>();
    bone2->AddComponent<ObjDragger>();
    knife->Bone1 = bone1;
    knife->Bone2 = bone2;
    GameObject* floor = GameObject::Create("Floor");
    floor->transform().SetPosition({3.5f, -5.6f, 0});
    // The floor's top lies at -5.6 + 0.2 = -5.4, so a bubble of radius 0.3 rests with its centre
    // at -5.1, the height at which it is created. It therefore settles at once instead of
    // bouncing.
    floor->AddComponent<BoxCollider2D>()->size = {4, 0.4f};
    for (int i = 0; i < 2; ++i) {
      GameObject* bubble = MakeBall("Bubble", "Untagged", {3.0f + i, -5.1f});
      bubble->GetComponent<Rigidbody2D>()->gravityScale = 1;
      knife->particls.push_back(bubble->GetComponent<Rigidbody2D>());
      GameObject* piece = MakeBall("Piece", "Untagged", {-2.0f + i, -6});
      pieces.push_back(piece);
      knife->hairBons.push_back(piece);
    }
    hint = Hidden("Hint");
    knife->hairHint = hint;
    auto* sound = knifeObject->AddComponent<AudioSource>();
    sound->playOnAwake = false;
    sound->clip = AudioClip::Load("sounds/splash.wav");
    knife->LequidEffect = sound;
    line = dragger->GetComponent<LineRenderer>();
    line->SetEnabled(true);
    RunFor(2);  // long enough for the bubbles on the floor to fall asleep
  }
  // True only when seven components are gone, three from bone1 and four from bone2. False means
  // that at least one is left, not that the bones are untouched.
  bool BonesCut() const {
    return !bone1->GetComponent<BoxCollider2D>() && !bone1->GetComponent<SpringJoint2D>() &&
           !bone1->GetComponent<Rigidbody2D>() && !bone2->GetComponent<ObjDragger>() &&
           !bone2->GetComponent<BoxCollider2D>() && !bone2->GetComponent<HingeJoint2D>() &&
           !bone2->GetComponent<Rigidbody2D>();
  }
  // The last stage of a cut: each piece has a dragger at speed 16 that points to the hint, the
  // hint is showing and the knife is hidden. If any of these is missing the answer is false, so a
  // half-finished hand-over does not pass.
  bool HandedOut() const {
    for (GameObject* piece : pieces) {
      auto* drag = piece->GetComponent<ObjDragger>();
      if (!drag || drag->speed != 16 || drag->clickCircle.get() != hint) return false;
    }
    return hint->activeSelf() && !knifeObject->activeSelf();
  }
  float Gravity(int i) const { return knife->particls[i]->gravityScale; }

  GameObject* knifeObject = nullptr;
  Knif* knife = nullptr;
  GameObject* target = nullptr;
  GameObject* bone1 = nullptr;
  GameObject* bone2 = nullptr;
  GameObject* hint = nullptr;
  LineRenderer* line = nullptr;
  std::vector<GameObject*> pieces;
};

TEST_F(KnifeTest, CutsOnlyWhenCloserThanSevenTenths) {
  struct Case {
    float distance;
    bool cuts;
  };
  // The limit itself does not cut: 0.7 is still too far and 0.69 is near enough. The cutting
  // distance comes last because the cut removes the bones' parts and clears onetime, which the
  // earlier cases need in place.
  for (const Case& c : {Case{1.0f, false}, Case{0.7f, false}, Case{0.69f, true}}) {
    SCOPED_TRACE(c.distance);
    knifeObject->transform().SetPosition({c.distance, 0, 0});
    Frames(2);
    EXPECT_EQ(knife->onetime, !c.cuts);
    EXPECT_EQ(BonesCut(), c.cuts);
  }
}

TEST_F(KnifeTest, TheCutFloatsTheParticlesAndTheKnifeFliesOffBeforeThePiecesAreHandedOut) {
  // The distance to the target is the root of 0.09 + 0.09, about 0.42, which is inside the limit.
  knifeObject->transform().SetPosition({0.3f, 0.3f, 0});
  Frames(2);
  EXPECT_TRUE(BonesCut());
  EXPECT_FALSE(line->enabled());
  EXPECT_FLOAT_EQ(Gravity(0), -0.3f);
  EXPECT_FLOAT_EQ(Gravity(1), -0.3f);
  EXPECT_TRUE(knife->LequidEffect->isPlaying());
  // Taken right after the cut, while the bubbles have hardly moved. They had gone to sleep on the
  // floor, and a body left asleep would stay at this height, so the rise checked below also shows
  // that the cut wakes them.
  const float restingY = knife->particls[0]->position().y;

  // The long flight in stages: after about 1.1 s the knife is up at a height of 10, after 2.4 s
  // the pieces are still held back, and by 2.7 s it has reached x = 50 and they are handed out.
  RunFor(1.1);
  EXPECT_GT(knife->particls[0]->position().y, restingY + 0.5f);  // they float up
  EXPECT_NEAR(knifeObject->transform().position().y, 10, 0.5f);
  EXPECT_FALSE(HandedOut());
  RunFor(1.3);
  EXPECT_FALSE(HandedOut());
  RunFor(0.3);
  EXPECT_TRUE(HandedOut());
  EXPECT_NEAR(knifeObject->transform().position().x, 50, 0.01f);
  EXPECT_EQ(pieces[0]->GetComponents<ObjDragger>().size(), 1u);
}

TEST_F(KnifeTest, ShowAutoRemoveTakesTheShortPathAndLeavesTheGuard) {
  // The knife is still 4 units from the target, so the cut comes from the call and not from the
  // distance. Unlike a cut by hand it keeps gravity at 1, plays no sound and leaves onetime true,
  // and it hands out the pieces within about 0.2 s.
  knife->ShowAutoRemove();
  Frames(1);
  EXPECT_TRUE(BonesCut());
  EXPECT_FALSE(line->enabled());
  EXPECT_TRUE(knife->onetime);
  EXPECT_FLOAT_EQ(Gravity(0), 1);
  EXPECT_FALSE(knife->LequidEffect->isPlaying());
  RunFor(0.2);
  EXPECT_TRUE(HandedOut());
  EXPECT_NEAR(knifeObject->transform().position().x, 50, 0.01f);
}

TEST_F(KnifeTest, ACutUnderWayIgnoresShowAutoRemove) {
  knifeObject->transform().SetPosition({0.3f, 0, 0});
  Frames(2);
  knife->ShowAutoRemove();
  // The short path would have handed out the pieces and moved the knife to x = 50 well within this
  // half second, so both checks fail if the call started it.
  RunFor(0.5);
  EXPECT_FALSE(HandedOut());  // still on the long flight
  EXPECT_LT(knifeObject->transform().position().x, 1);
}

// Content an attachment cannot work with is refused at load.
TEST_F(RunTimeDraggableTest, ContentShortOfWhatAnAttachmentUsesIsRefusedAtLoad) {
  // Objects that the components refer to by id. The text ends in a comma because the Holder object
  // of each case is appended to it.
  const std::string parts =
      R"({"id": "j1", "name": "J1", "components": [{"type": "Rigidbody2D"}, {"type": "HingeJoint2D"}]},
         {"id": "j2", "name": "J2", "components": [{"type": "Rigidbody2D"}, {"type": "HingeJoint2D"}]},
         {"id": "i1", "name": "I1"}, {"id": "i2", "name": "I2"}, {"id": "h", "name": "H"}, )";
  const struct {
    const char* name;
    std::string component, error;  // error "" when the document loads
  } cases[] = {
      {"an egg on two joints", R"({"type": "EggJoint", "hingeJoints": ["#j1/HingeJoint2D", "#j2/HingeJoint2D"]})", ""},
      {"an egg on one joint", R"({"type": "EggJoint", "hingeJoints": ["#j1/HingeJoint2D"]})",
       "attach.json: Holder/EggJoint: expected at least 2 entries in \"hingeJoints\", found 1"},
      {"a pill whose groups all have indicators", R"({"type": "DetectPill", "Indis": ["#i1", "#i2"],
         "HairDrag1": ["#h"], "HairDrag2": ["#h"]})", ""},
      {"a pill whose third group has none", R"({"type": "DetectPill", "Indis": ["#i1", "#i2"],
         "HairDrag1": ["#h"], "HairDrag3": ["#h"]})",
       "attach.json: Holder/DetectPill: expected at least 3 entries in \"Indis\", one for \"HairDrag3\", found 2"},
      {"a pill with no indicators", R"({"type": "DetectPill", "HairDrag1": ["#h"]})",
       "attach.json: Holder/DetectPill: expected at least 1 entries in \"Indis\", one for \"HairDrag1\", found 0"},
  };
  // The number of indicators needed follows from the highest group in use, not from how many
  // groups are filled: HairDrag1 and HairDrag3 alone need three entries, as the third group reads
  // the third one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectContent(parts + R"({"name": "Holder", "components": [)" + c.component + "]}", "attach.json", c.error);
  }
}

}  // namespace
}  // namespace tf::testing
