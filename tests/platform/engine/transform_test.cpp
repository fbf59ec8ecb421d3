#include <gtest/gtest.h>

#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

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
    EXPECT_LT(Quaternion::Angle(q, back), 0.01f) << e.x << "," << e.y << "," << e.z;
  }
  ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0});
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

  ExpectNear(child.position(), {1, 4, 0});
  ExpectNear(child.InverseTransformPoint(child.position()), {0, 0, 0});
  child.SetPosition({0, 0, 0});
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
  b.SetParent(&parent, false);
  ExpectNear(b.localPosition(), {1, 1, 0});
  EXPECT_EQ(parent.childCount(), 2);
  EXPECT_EQ(parent.Find("b"), &b);
  b.SetSiblingIndex(0);
  EXPECT_EQ(parent.GetChild(0), &b);
  a.SetParent(nullptr);
  EXPECT_EQ(parent.childCount(), 1);
  ExpectNear(a.position(), {1, 1, 0});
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
  EXPECT_EQ(hand->GetComponentInParent<Transform>(), &hand->transform());
  arm->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Camera>(), nullptr) << "inactive objects are skipped";
  EXPECT_EQ(root->GetComponentInChildren<Camera>(true), cam);
  EXPECT_EQ(GameObject::Find("hand"), nullptr) << "Find sees active objects only";
}

}  // namespace
}  // namespace tf
