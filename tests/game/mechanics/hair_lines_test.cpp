// Hair lines through swinging chains, soft shapes on moving points and the chain-linking tool.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/mechanics/hair_lines/bones_helper.h"
#include "game/mechanics/hair_lines/hair_generator.h"
#include "game/mechanics/hair_lines/hair_generator2_line.h"
#include "game/mechanics/hair_lines/shape_formation.h"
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
#include "platform/render/sprite_shape_controller.h"
#include "tests/support/engine_fixture.h"

namespace tf::testing {
namespace {

// Builders shared by the hair and shape tests. They return raw pointers or Refs, and the tests
// keep using these to change objects after the components are running.
class HairLinesTest : public EngineTest {
 protected:
  /// A hair of `links` bodies held out level from a hinge to the world at (0, 0), each hinged
  /// to the one before, so that it falls and swings.
  std::vector<Ref<Transform>> SwingingChain(int links) {
    std::vector<Ref<Transform>> joints;
    Rigidbody2D* before = nullptr;
    for (int i = 0; i < links; ++i) {
      GameObject* link = GameObject::Create("Link" + std::to_string(i));
      // Link i starts at x = 0.5 * (i + 1), and its anchor lies 0.25 to its left. Link 1 at x 1.0
      // therefore pivots at 0.75, midway between itself and link 0 at 0.5.
      link->transform().SetPosition({0.5f * (i + 1), 0, 0});
      auto* body = link->AddComponent<Rigidbody2D>();
      body->mass = 0.1f;
      link->AddComponent<CircleCollider2D>()->radius = 0.1f;
      auto* hinge = link->AddComponent<HingeJoint2D>();
      hinge->anchor = {-0.25f, 0};
      // `before` is still null on the first pass, which ties link 0 to the world. Without that
      // anchor the whole chain would drop instead of swinging.
      hinge->SetConnectedBody(before);
      before = body;
      joints.push_back(&link->transform());
    }
    return joints;
  }

  // `points` has to equal the number of joints the line will follow, since the hair components
  // expect one point per entry of `HairJoints`.
  static LineRenderer* Line(const std::string& name, int points) {
    auto* line = GameObject::Create(name)->AddComponent<LineRenderer>();
    line->SetPositionCount(points);
    return line;
  }

  /// A behaviour of type T built on an inactive object, so its fields are set before it wakes.
  template <class T>
  T* Inactive(const std::string& name) {
    GameObject* o = GameObject::Create(name);
    // Has to come before AddComponent, because a component added to an active object would wake
    // with its fields still empty. The caller sets the fields and then calls SetActive(true) to
    // start it.
    o->SetActive(false);
    return o->AddComponent<T>();
  }
};

// Expects point i at joint i's x and y with z fixed at -1, whatever the joint's own z is. The line
// needs at least as many points as there are joints; `frame` only labels a failure.
void ExpectOnJoints(const LineRenderer& line, const std::vector<Ref<Transform>>& joints, int frame) {
  for (size_t i = 0; i < joints.size(); ++i) {
    Vector3 p = joints[i]->position();
    EXPECT_EQ(line.GetPosition(static_cast<int>(i)), Vector3(p.x, p.y, -1)) << "point " << i << ", frame " << frame;
  }
}

TEST_F(HairLinesTest, LinesFollowTheirSwingingChainInTheSameFrameOneUnitTowardsTheCamera) {
  std::vector<Ref<Transform>> chain = SwingingChain(4);
  auto* single = Inactive<HairGenerator>("Hair");
  single->HairJoints = chain;
  single->_line = Line("HairLine", 4);
  auto* twin = Inactive<HairGenerator2Line>("Hair2");
  twin->HairJoints = chain;
  twin->_line1 = Line("Strand", 4);
  twin->_line2 = Line("Highlight", 4);
  single->gameObject().SetActive(true);
  twin->gameObject().SetActive(true);
  // No frame has run since activation, so this passes only if waking the component already places
  // the points.
  ExpectOnJoints(*single->_line, chain, 0);

  Vector3 tipBefore = chain.back()->position();
  for (int frame = 1; frame <= 30; ++frame) {
    // Stepping one frame at a time makes a lag visible: a line drawn from the previous frame's
    // positions would miss the joints as soon as the chain moves.
    Frames(1);
    ExpectOnJoints(*single->_line, chain, frame);
    ExpectOnJoints(*twin->_line1, chain, frame);
    ExpectOnJoints(*twin->_line2, chain, frame);
  }
  // Guards the loop above, whose comparisons would also hold for a chain that never moved. The tip
  // starts at x = 0.5 * 4 = 2 and must end more than 0.3 from there.
  EXPECT_GT(Vector3::Distance(chain.back()->position(), tipBefore), 0.3f) << "the chain did swing";
}

TEST_F(HairLinesTest, ContentBreakingALimitIsRefusedAtLoadWithOneLineNamingTheField) {
  // Writes a LineRenderer component as JSON with zero to three points, all at the origin; line(2)
  // gives "positions": [[0, 0], [0, 0]]. A larger argument still gives three.
  auto line = [](int points) {
    return "{\"type\": \"LineRenderer\", \"positions\": [" +
           std::string(points > 0 ? "[0, 0]" : "") + std::string(points > 1 ? ", [0, 0]" : "") +
           std::string(points > 2 ? ", [0, 0]" : "") + "]}";
  };
  // This fragment and `bones` both end in a comma, so each case must append at least one more
  // object to keep the array valid JSON.
  const std::string joints = R"({"id": "a", "name": "A"}, {"id": "b", "name": "B"}, )";
  // Three bodies but only one hinge, on b0. Linking each body to the next takes one joint fewer
  // than there are bodies, so three bodies need two and the last case falls one short.
  const std::string bones = R"({"id": "b0", "name": "B0", "components": [{"type": "Rigidbody2D"}, {"type": "HingeJoint2D"}]},
      {"id": "b1", "name": "B1", "components": [{"type": "Rigidbody2D"}]}, {"id": "b2", "name": "B2", "components": [{"type": "Rigidbody2D"}]}, )";
  const struct {
    std::string name, objects, error;  // error "" when the document loads
  } cases[] = {
      {"one point per joint", joints + R"({"id": "h", "name": "Hair", "components": [)" + line(2) +
           R"(, {"type": "HairGenerator", "HairJoints": ["#a", "#b"], "_line": "#h/LineRenderer"}]})", ""},
      {"a point too many", joints + R"({"id": "h", "name": "Hair", "components": [)" + line(3) +
           R"(, {"type": "HairGenerator", "HairJoints": ["#a", "#b"], "_line": "#h/LineRenderer"}]})",
       "hair.json: Hair/HairGenerator: expected \"_line\" to have 2 points, one per entry of \"HairJoints\", found 3"},
      {"no line", joints + R"({"id": "h", "name": "Hair", "components": [{"type": "HairGenerator", "HairJoints": ["#a", "#b"]}]})",
       "hair.json: Hair/HairGenerator: expected \"_line\" to name a LineRenderer"},
      {"an empty joint", joints + R"({"id": "h", "name": "Hair", "components": [)" + line(2) +
           R"(, {"type": "HairGenerator", "HairJoints": ["#a", null], "_line": "#h/LineRenderer"}]})",
       "hair.json: Hair/HairGenerator: expected no empty entry in \"HairJoints\", found one at 1"},
      {"second line short", joints + R"({"id": "h", "name": "Hair", "components": [)" + line(2) + R"(]},
           {"id": "h2", "name": "Shine", "components": [)" + line(1) +
           R"(, {"type": "HairGenerator2Line", "HairJoints": ["#a", "#b"], "_line1": "#h/LineRenderer", "_line2": "#h2/LineRenderer"}]})",
       "hair.json: Shine/HairGenerator2Line: expected \"_line2\" to have 2 points, one per entry of \"HairJoints\", found 1"},
      {"too few joints", bones + R"({"name": "Bones", "components": [{"type": "BonesHelper",
           "allbodies": ["#b0/Rigidbody2D", "#b1/Rigidbody2D", "#b2/Rigidbody2D"], "alljoints": ["#b0/HingeJoint2D"]}]})",
       "hair.json: Bones/BonesHelper: expected at least 2 entries in \"alljoints\", one fewer than \"allbodies\", found 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    // Counted anew for each case, because the objects of a document that loads stay in the scene
    // and would upset a count taken once before the loop.
    const size_t before = SceneManager::GetActiveScene().objects().size();
    const nlohmann::json doc = nlohmann::json::parse("{\"objects\": [" + c.objects + "]}");
    BuildResult result = ContentLoader::Build(doc, "hair.json", SceneManager::GetActiveScene());
    if (c.error.empty()) {
      // The message reads errors.front() only when the build failed, since calling front() on an
      // empty vector is undefined.
      EXPECT_TRUE(result.ok()) << (result.ok() ? "" : result.errors.front());
      continue;
    }
    // Asserts rather than expects, because the next line reads the first error and must not run on
    // an empty list.
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors.front(), c.error);
    EXPECT_EQ(log.Count(LogType::Error), 1);
    EXPECT_EQ(SceneManager::GetActiveScene().objects().size(), before) << "nothing of the refused level stays";
  }
}

TEST_F(HairLinesTest, APluckedLinkLeavesItsPointWhereItWasLastDrawn) {
  std::vector<Ref<Transform>> chain = SwingingChain(3);
  auto* hair = Inactive<HairGenerator>("Hair");
  hair->HairJoints = chain;
  hair->_line = Line("HairLine", 3);
  hair->gameObject().SetActive(true);
  Frames(5);
  LogCapture log;
  Destroy(&chain[2]->gameObject());
  // One frame passes before the reference position is read, so the removal has been dealt with by
  // then. The five frames that follow must leave that value untouched.
  Frames(1);
  Vector3 lastDrawn = hair->_line->GetPosition(2);
  Frames(5);
  EXPECT_EQ(hair->_line->GetPosition(2), lastDrawn);
  EXPECT_EQ(log.Count(LogType::Error), 0);
  // Link 0 is still hinged to the world and swinging, so a match here shows that the missing entry
  // did not stop the update of the others.
  Vector3 p = chain[0]->position();
  EXPECT_EQ(hair->_line->GetPosition(0), Vector3(p.x, p.y, -1)) << "the rest still follows";
}

// Adds shape builders to the hair fixture and reuses its `Inactive` helper to set up
// ShapeFormation before it wakes.
class ShapeFormationTest : public HairLinesTest {
 protected:
  SpriteShapeController* Controller() {
    GameObject* o = GameObject::Create("Shape");
    o->SetActive(false);
    auto* controller = o->AddComponent<SpriteShapeController>();
    // Three authored points, set while the object is inactive. Their number and the middle one at
    // (0, 1, 0) let the tests tell an untouched spline from a replaced one.
    controller->points = {{{-1, 0, 0}}, {{0, 1, 0}}, {{1, 0, 0}}};
    o->SetActive(true);
    return controller;
  }
  // Point i stands at (2 * i, 3, 0), away from all the points authored in `Controller`, so the two
  // sets cannot be confused.
  static std::vector<Ref<Transform>> Points(int count) {
    std::vector<Ref<Transform>> points;
    for (int i = 0; i < count; ++i) {
      GameObject* p = GameObject::Create("P" + std::to_string(i));
      p->transform().SetPosition({2.0f * i, 3, 0});
      points.push_back(&p->transform());
    }
    return points;
  }
};

TEST_F(ShapeFormationTest, TheSplineFollowsItsPointsEveryPhysicsStep) {
  SpriteShapeController* controller = Controller();
  // Starts point 0 in a mode other than the expected Continuous, so the check at the end proves
  // that ShapeFormation sets the mode itself.
  controller->spline().SetTangentMode(0, ShapeTangentMode::Linear);
  // Four transforms against three authored points, so the point count alone shows the replacement.
  // The last one stands at x = 2 * 3 = 6.
  std::vector<Ref<Transform>> points = Points(4);
  auto* shape = Inactive<ShapeFormation>("Former");
  shape->spriteShapeController = controller;
  shape->shapePoints = points;
  shape->gameObject().SetActive(true);
  ASSERT_EQ(controller->spline().GetPointCount(), 4) << "the spline is replaced by one point per transform";
  EXPECT_EQ(controller->spline().GetPosition(3), Vector3(6, 3, 0));

  RunFor(0.1);
  // Nothing draws here, so the mesh is built only when read.
  EXPECT_EQ(controller->rebuildCount(), 0) << "a shape nobody draws or reads is never built";
  controller->mesh();
  // The count rises when the mesh is read, not when the spline changes, which is why each check
  // below reads mesh() before comparing counts.
  int rebuilds = controller->rebuildCount();
  EXPECT_EQ(rebuilds, 1) << "the steps' rebuilds are built once, when the mesh is read";
  RunFor(0.1);
  controller->mesh();
  EXPECT_EQ(controller->rebuildCount(), rebuilds) << "a shape whose points rest keeps its mesh";
  points[1]->SetPosition({2, 5, 0});
  Frames(2);
  controller->mesh();
  EXPECT_EQ(controller->rebuildCount(), rebuilds + 1) << "a moved point rebuilds the shape at the next step";
  EXPECT_EQ(controller->spline().GetPosition(1), Vector3(2, 5, 0));
  // Alters the spline directly, without moving a transform, to show that the step also restores
  // values changed from outside.
  controller->spline().SetHeight(2, 2);
  Frames(2);
  EXPECT_FLOAT_EQ(controller->spline().GetHeight(2), 0.5f) << "the step puts its own edge height back";
  controller->spline().AppendPoint({9, 9, 0});
  Frames(2);
  // The mesh has not been read since the height was changed, so that change and the appended point
  // are both pending. A single read must cover them with one build.
  int beforeRead = controller->rebuildCount();
  controller->mesh();
  EXPECT_EQ(controller->rebuildCount(), beforeRead + 1) << "a point added by something else shows at the next step";
  // Covers the four indices that have a transform; the point appended above would be index 4.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(controller->spline().GetTangentMode(i), ShapeTangentMode::Continuous) << i;
    EXPECT_FLOAT_EQ(controller->spline().GetHeight(i), 0.5f) << i;
  }
  EXPECT_FALSE(controller->mesh().edge.empty());
}

TEST_F(ShapeFormationTest, WithoutAControllerOrWithOnePointItLogsOnceAndNeverRebuilds) {
  // The two passes each break one requirement: three points with no controller, then a controller
  // with a single point.
  for (bool withController : {false, true}) {
    SCOPED_TRACE(withController ? "one point" : "no controller");
    SpriteShapeController* controller = Controller();
    // Builds the mesh once up front, so that the read at the end raises the count only if
    // something has marked the shape as changed in between.
    controller->mesh();
    int rebuilds = controller->rebuildCount();
    LogCapture log;
    auto* shape = Inactive<ShapeFormation>("Former");
    shape->shapePoints = Points(withController ? 1 : 3);
    if (withController) shape->spriteShapeController = controller;
    shape->gameObject().SetActive(true);
    RunFor(0.1);
    // Switching the component off and on gives it a second chance to complain; the count of 1
    // below covers both runs.
    shape->SetEnabled(false);
    shape->SetEnabled(true);
    RunFor(0.1);
    EXPECT_EQ(log.Count(LogType::Error, "Sprite Shape Controller or shape points not set!"), 1);
    controller->mesh();
    EXPECT_EQ(controller->rebuildCount(), rebuilds);
    ASSERT_EQ(controller->spline().GetPointCount(), 3) << "the authored points stay";
    EXPECT_EQ(controller->spline().GetPosition(1), Vector3(0, 1, 0));
  }
}

TEST_F(HairLinesTest, AssignJointsLinksEachBodyToTheNextAndLeavesTheLastJointAlone) {
  std::vector<Ref<Rigidbody2D>> bodies;
  std::vector<Ref<HingeJoint2D>> joints;
  for (int i = 0; i < 3; ++i) {
    GameObject* bone = GameObject::Create("Bone" + std::to_string(i));
    bone->transform().SetPosition({0, -1.0f * i, 0});
    bodies.push_back(bone->AddComponent<Rigidbody2D>());
    joints.push_back(bone->AddComponent<HingeJoint2D>());
  }
  GameObject* scalp = GameObject::Create("Scalp");
  auto* scalpBody = scalp->AddComponent<Rigidbody2D>();
  // Connects the last joint to a body outside the list, so that any write to it by AssignJoints,
  // even of null, would show.
  joints[2]->SetConnectedBody(scalpBody);
  auto* helper = GameObject::Create("Bones")->AddComponent<BonesHelper>();
  helper->allbodies = bodies;
  helper->alljoints = joints;

  // Joint i receives body i + 1: joint 0 gets body 1 and joint 1 gets body 2. Joint 2 has no
  // following body.
  helper->AssignJoints();
  EXPECT_EQ(joints[0]->connectedBody.get(), bodies[1].get());
  EXPECT_EQ(joints[1]->connectedBody.get(), bodies[2].get());
  EXPECT_EQ(joints[2]->connectedBody.get(), scalpBody) << "the last body's joint is left alone";

  LogCapture log;
  helper->alljoints = {joints[0]};
  // Clears the link made by the first call; otherwise the final check would pass even if the
  // second call did nothing.
  joints[0]->SetConnectedBody(nullptr);
  helper->AssignJoints();
  EXPECT_EQ(log.Count(LogType::Error, "Bones/BonesHelper: expected at least 2 entries in \"alljoints\""), 1);
  EXPECT_EQ(joints[0]->connectedBody.get(), bodies[1].get()) << "what can be linked still is";
}

}  // namespace
}  // namespace tf::testing
