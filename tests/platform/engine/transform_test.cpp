/*
 * Checks rotations and the world poses that transforms derive from their parents. Tests build
 * small parent chains, change a link, and compare the child's world or local values with results
 * worked out by hand; others compare two ways of reaching the same pose, or search the chain by
 * path and by component. World values must follow a change made higher up even if they were read
 * before it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

// The tolerance holds for each axis alone. Angles are compared as plain numbers, so 270 and -90
// differ here although they are the same turn.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{0, 0, 90}, {0, 0, 270}, {30, 0, 0}, {0, 45, 0}, {10, 20, 30}, {350, 200, 15}};
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::Euler(e);
    Quaternion back = Quaternion::Euler(q.EulerAngles());
    // Rotations are compared, not angles, since different angle triples can describe the same
    // turn.
    EXPECT_LT(Quaternion::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0});
  // -90 reads back as 270, not as the number that was set.
  ExpectNear(Quaternion::Euler(0, 0, -90).EulerAngles(), {0, 0, 270});
}

class TransformTest : public testing::EngineTest {};

TEST_F(TransformTest, WorldValuesFollowTheParentChain) {
  Transform& parent = GameObject::Create("p")->transform();
  Transform& child = GameObject::Create("c")->transform();
  child.SetParent(&parent);
  parent.SetLocalPosition({1, 2, 0});
  parent.SetLocalEulerAngles({0, 0, 90});
  parent.SetLocalScale({2, 2, 1});
  child.SetLocalPosition({1, 0, 0});

  // Scale comes first, then turn, then offset: (1, 0) doubles to (2, 0), turns 90 degrees to (0,
  // 2), and moves by (1, 2) to (1, 4).
  ExpectNear(child.position(), {1, 4, 0});
  ExpectNear(child.InverseTransformPoint(child.position()), {0, 0, 0});
  child.SetPosition({0, 0, 0});
  // The same steps undone in reverse: (0, 0) less (1, 2) is (-1, -2), turned back it is (-2, 1),
  // and halved it is (-1, 0.5).
  ExpectNear(child.localPosition(), {-1, 0.5f, 0});
  ExpectNear(child.lossyScale(), {2, 2, 1});
}

TEST_F(TransformTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
  Transform& parent = GameObject::Create("p")->transform();
  parent.SetLocalPosition({5, 0, 0});
  parent.SetLocalEulerAngles({0, 0, 45});
  Transform& a = GameObject::Create("a")->transform();
  a.SetLocalPosition({1, 1, 0});
  Transform& b = GameObject::Create("b")->transform();
  b.SetLocalPosition({1, 1, 0});

  a.SetParent(&parent, true);
  ExpectNear(a.position(), {1, 1, 0});
  ExpectNear(a.eulerAngles(), {0, 0, 0});
  // With false the local numbers stay, so the object itself moves: (1, 1) turned by 45 degrees and
  // shifted by 5 lands near (5, 1.41).
  b.SetParent(&parent, false);
  ExpectNear(b.localPosition(), {1, 1, 0});
  EXPECT_EQ(parent.childCount(), 2);
  EXPECT_EQ(parent.Find("b"), &b);
  b.SetSiblingIndex(0);
  EXPECT_EQ(parent.GetChild(0), &b);
  // Left out, the second argument means the world pose is kept.
  a.SetParent(nullptr);
  EXPECT_EQ(parent.childCount(), 1);
  ExpectNear(a.position(), {1, 1, 0});
}

TEST_F(TransformTest, WorldValuesReadEarlierFollowLaterChangesAboveThem) {
  // grandparent -> parent (1, 0) -> child (1, 0); the child's world values are read before each
  // change, so a kept value that the change does not reach shows up as stale.
  struct Case {
    const char* change;
    std::function<void(Transform& grand, Transform& parent, Transform& child)> apply;
    // Expected world values of the child after the change, the angle about z in degrees.
    Vector3 position;
    float angle;
    Vector3 scale;
  };
  const Case cases[] = {
      {"grandparent moved", [](Transform& g, Transform&, Transform&) { g.SetLocalPosition({0, 5, 0}); },
       {2, 5, 0}, 0, {1, 1, 1}},
      {"grandparent turned", [](Transform& g, Transform&, Transform&) { g.SetLocalEulerAngles({0, 0, 90}); },
       {0, 2, 0}, 90, {1, 1, 1}},
      {"grandparent scaled", [](Transform& g, Transform&, Transform&) { g.SetLocalScale({2, 3, 1}); },
       {4, 0, 0}, 0, {2, 3, 1}},
      {"parent put under another",
       [](Transform&, Transform& p, Transform&) {
         Transform& other = GameObject::Create("other")->transform();
         other.SetLocalPosition({0, -7, 0});
         other.SetLocalEulerAngles({0, 0, 180});
         // The grandparent drops out of the chain, and the child's offset of (2, 0) turns by 180
         // degrees to (-2, 0) before the move to y = -7.
         p.SetParent(&other, false);
       },
       {-2, -7, 0}, 180, {1, 1, 1}},
      {"child taken out", [](Transform&, Transform&, Transform& c) { c.SetParent(nullptr, false); },
       {1, 0, 0}, 0, {1, 1, 1}},
      {"parent set in world space",
       [](Transform&, Transform& p, Transform&) { p.SetPositionAndRotation({3, 3, 0}, Quaternion::Euler(0, 0, 270)); },
       {3, 2, 0}, 270, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    Transform& grand = GameObject::Create("g")->transform();
    Transform& parent = GameObject::Create("p")->transform();
    Transform& child = GameObject::Create("c")->transform();
    parent.SetParent(&grand);
    child.SetParent(&parent);
    // Set after parenting, so these are offsets from the parent and add up to (2, 0).
    parent.SetLocalPosition({1, 0, 0});
    child.SetLocalPosition({1, 0, 0});
    ExpectNear(child.position(), {2, 0, 0});
    ExpectNear(child.lossyScale(), {1, 1, 1});

    c.apply(grand, parent, child);
    ExpectNear(child.position(), c.position);
    // Measured as the angle between two rotations, so it does not matter which of 270 or -90 is
    // read.
    EXPECT_NEAR(Quaternion::Angle(child.rotation(), Quaternion::Euler(0, 0, c.angle)), 0, 1e-3f);
    ExpectNear(child.lossyScale(), c.scale);
    ExpectNear(child.TransformPoint({0, 0, 0}), c.position);
  }
}

TEST_F(TransformTest, SettingPositionAndRotationTogetherEqualsSettingThemInTurn) {
  // Under a turned, scaled parent, and under parents left at the default pose (a level's roots),
  // where the world pose is the local one.
  for (bool posedParent : {true, false}) {
    SCOPED_TRACE(posedParent ? "posed parent" : "default parents");
    Transform& grand = GameObject::Create("g")->transform();
    Transform& parent = GameObject::Create("p")->transform();
    parent.SetParent(&grand);
    if (posedParent) {
      parent.SetLocalPosition({1.5f, -2, 0.25f});
      parent.SetLocalEulerAngles({0, 0, 33});
      parent.SetLocalScale({2, 0.5f, 1});
    }
    Transform& apart = GameObject::Create("apart")->transform();
    Transform& together = GameObject::Create("together")->transform();
    apart.SetParent(&parent);
    together.SetParent(&parent);
    const Vector3 position{0.3f, 7.1f, -1};
    const Quaternion rotation = Quaternion::Euler(0, 0, 101);

    apart.SetPosition(position);
    apart.SetRotation(rotation);
    std::uint64_t before = together.version();
    together.SetPositionAndRotation(position, rotation);
    EXPECT_GT(together.version(), before);
    // Bit for bit: physics writes bodies back this way and must not drift from the two setters.
    EXPECT_EQ(together.localPosition(), apart.localPosition());
    EXPECT_EQ(together.localRotation(), apart.localRotation());
    EXPECT_EQ(together.position(), apart.position());
    // With nothing above to undo, the position must come through without rounding; under a posed
    // parent it is only near.
    if (!posedParent) EXPECT_EQ(together.localPosition(), position);
    ExpectNear(together.position(), position);
  }
}

TEST_F(TransformTest, PathFindAndComponentSearchesWalkTheHierarchy) {
  GameObject* root = GameObject::Create("root");
  GameObject* arm = GameObject::Create("arm");
  GameObject* hand = GameObject::Create("hand");
  arm->transform().SetParent(&root->transform());
  hand->transform().SetParent(&arm->transform());
  Camera* cam = hand->AddComponent<Camera>();
  EXPECT_EQ(root->transform().Find("arm/hand"), &hand->transform());
  EXPECT_EQ(root->transform().Find("arm/foot"), nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Camera>(), cam);
  // The search starts at the object itself, so hand's own transform is found before arm's.
  EXPECT_EQ(hand->GetComponentInParent<Transform>(), &hand->transform());
  // This makes hand inactive as well, though its own flag was not touched, and the camera sits on
  // hand.
  arm->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Camera>(), nullptr) << "inactive objects are skipped";
  EXPECT_EQ(root->GetComponentInChildren<Camera>(true), cam);
  EXPECT_EQ(GameObject::Find("hand"), nullptr) << "Find sees active objects only";
}

}  // namespace
}  // namespace tf
