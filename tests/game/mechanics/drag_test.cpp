/*
 * Plays simulated finger input against a small physics scene and checks how draggable bodies, the
 * shared drag handle and the helpers around them respond. A press ties the handle's spring to the
 * body under the finger, the handle chases the finger at a bounded speed with the line ending at
 * it, and a release anywhere undoes the tie. The tests issue a press, move or release and then
 * step time before they look at the outcome. The settings and skin flags of the main controller
 * are static and are set directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "game/flow/level_manager.h"
#include "game/flow/main_controller.h"
#include "game/mechanics/drag/blush_on_drag.h"
#include "game/mechanics/drag/gravity_on_release.h"
#include "game/mechanics/drag/hinge_joint_disable.h"
#include "game/mechanics/drag/obj_dragger.h"
#include "game/mechanics/drag/skin_col_check.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/input/input.h"
#include "platform/engine/lifecycle.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/line_renderer.h"
#include "tests/game/mechanics/mechanics_fixture.h"

namespace tf::testing {
namespace {

class DragTest : public MechanicsTest {
 protected:
  // The scene and the level manager get one frame to start up before a test adds its bodies, which
  // then get a frame of their own before the first press.
  void SetUp() override {
    MechanicsTest::SetUp();
    MakeGameScene();
    level = MakeLevelManager();
    Frames(1);
  }
  // The spring sits on the one shared handle, not on the dragged body, so its connected body tells
  // which item is held. It is dereferenced unchecked: the handle must carry the component.
  SpringJoint2D& Spring() const { return *dragger->GetComponent<SpringJoint2D>(); }
  LineRenderer& Line() const { return *dragger->GetComponent<LineRenderer>(); }
  LevelManager* level = nullptr;
};

TEST_F(DragTest, PressAttachesFollowsTheFingerAndAnyReleaseLetsGo) {
  ObjDragger* box = MakeDraggable("Box", {0, 0});
  GameObject* circle = GameObject::Create("TapHint");
  box->clickCircle = circle;
  GameObject* downFlag = GameObject::Create("DownFlag");
  GameObject* upFlag = GameObject::Create("UpFlag");
  // Both flags start inactive, so an active one proves that its event fired. The listener names
  // its method by strings, so a misspelt name would show up here as a flag that stays off.
  downFlag->SetActive(false);
  upFlag->SetActive(false);
  box->onMouseDownEvent.AddListener({downFlag, "GameObject", "SetActive", OperationArgument{true}});
  box->onMouseUpEvent.AddListener({upFlag, "GameObject", "SetActive", OperationArgument{true}});
  Frames(1);

  Press({0, 0});
  Frames(1);
  EXPECT_TRUE(box->Dragg);
  EXPECT_TRUE(downFlag->activeSelf());
  EXPECT_FALSE(upFlag->activeSelf());
  EXPECT_EQ(Spring().connectedBody.get(), box->GetComponent<Rigidbody2D>());
  EXPECT_FALSE(level->HintBtn->activeSelf());
  EXPECT_FALSE(circle->activeSelf());
  EXPECT_TRUE(level->GamePlayDragSound->isPlaying());
  EXPECT_TRUE(Line().enabled());

  // Two seconds let the handle close the gap at its limited speed and the spring settle the body.
  // The body gets the wider tolerance of 0.2 because it is pulled along, not placed.
  MoveTo({1.5f, 2});
  RunFor(2.0);
  Vector3 handle = dragger->transform().position();
  EXPECT_NEAR(handle.x, 1.5f, 1e-3f);
  EXPECT_NEAR(handle.y, 2.0f, 1e-3f);
  EXPECT_NEAR(handle.z, -0.1f, 1e-3f);
  EXPECT_EQ(Line().GetPosition(1), handle);
  // The spring has brought the body along.
  EXPECT_NEAR(box->transform().position().x, 1.5f, 0.2f);
  EXPECT_NEAR(box->transform().position().y, 2.0f, 0.2f);

  // Released away from the body: still a release for every draggable.
  Release({-2, -3});
  Frames(1);
  EXPECT_FALSE(box->Dragg);
  EXPECT_EQ(Spring().connectedBody.get(), nullptr);
  EXPECT_FALSE(Line().enabled());
  EXPECT_FALSE(level->GamePlayDragSound->isPlaying());
  EXPECT_TRUE(upFlag->activeSelf());  // the press that began on the body has ended
}

TEST_F(DragTest, HandleStepIsBoundedBySpeed) {
  ObjDragger* box = MakeDraggable("Box", {0, 0});
  box->speed = 6;
  Frames(1);
  Press({0, 0});
  Frames(1);
  // At speed 6 and 60 frames a second one step is 6 / 60 = 0.1 units. The handle must still be on
  // its way at both readings; a step that arrives at the finger could be shorter.
  Vector3 before = dragger->transform().position();
  Frames(1);
  Vector3 after = dragger->transform().position();
  EXPECT_NEAR((after - before).Magnitude(), 6.0f / 60.0f, 1e-4f);
}

// A finger held still points at another place in the world once the view changes under it:
// the handle chases where the finger is now.
TEST_F(DragTest, AStillFingerIsFollowedWhenTheViewUnderItChanges) {
  struct Case {
    const char* name;
    std::function<void(Camera&)> change;
  };
  const std::vector<Case> cases{
      {"the camera moves", [](Camera& c) { c.transform().Translate({1, 0.5f, 0}); }},
      {"what carries the camera moves",
       [](Camera& c) {
         GameObject* rig = GameObject::Create("Rig");
         c.transform().SetParent(&rig->transform());
         rig->transform().SetPosition({-1, 0.5f, 0});
       }},
      {"the camera zooms", [](Camera& c) { c.orthographicSize = 9; }},
      {"the screen turns", [](Camera&) { Screen::SetSize(Screen::height(), Screen::width()); }},
  };
  const int width = Screen::width(), height = Screen::height();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ObjDragger* box = MakeDraggable("Box", {0.5f, 0.5f});
    Frames(1);
    Press({0.5f, 0.5f});
    RunFor(0.5);
    Camera& camera = *Camera::main();
    c.change(camera);
    RunFor(2.0);
    Vector3 pointer = camera.ScreenToWorldPoint(Input::mousePosition());
    // Guards the case itself: if the change left the finger's world point where it was, a handle
    // that never moved again would pass the checks below.
    EXPECT_GT((pointer - Vector3{0.5f, 0.5f, 0}).Magnitude(), 0.1f) << "the change moves the finger's point";
    Vector3 handle = dragger->transform().position();
    EXPECT_NEAR(handle.x, pointer.x, 1e-3f);
    EXPECT_NEAR(handle.y, pointer.y, 1e-3f);
    Release({0.5f, 0.5f});
    Frames(1);
    Destroy(&box->gameObject());
    // The rig is let go of first, so the position that follows is set on a camera without a
    // parent. Camera and screen outlive a case, and the next one presses the same world point
    // again.
    camera.transform().SetParent(nullptr);
    camera.transform().SetPosition({0, 0, -10});
    camera.orthographicSize = 11;
    Screen::SetSize(width, height);
    Frames(1);
  }
}

TEST_F(DragTest, PressWhileAPanelIsOpenDoesNothing) {
  ObjDragger* box = MakeDraggable("Box", {0, 0});
  Frames(1);
  _MainController::Settings_Open = true;
  Press({0, 0});
  Frames(1);
  MoveTo({1, 1});
  Frames(5);
  EXPECT_FALSE(box->Dragg);
  EXPECT_EQ(Spring().connectedBody.get(), nullptr);
  EXPECT_TRUE(level->HintBtn->activeSelf());
  EXPECT_FALSE(Line().enabled());
}

TEST_F(DragTest, ReleaseWithNothingAttachedStillStopsSoundAndLine) {
  MakeDraggable("Box", {0, 0});
  Frames(1);
  // Sound and line are switched on by hand, since with nothing attached no drag has done it. They
  // have to be stopped without a held body to go by.
  level->GamePlayDragSound->Play();
  Line().SetEnabled(true);
  Press({2, 4});  // empty space
  Frames(1);
  Release({2, 4});
  Frames(1);
  EXPECT_FALSE(level->GamePlayDragSound->isPlaying());
  EXPECT_FALSE(Line().enabled());
}

TEST_F(DragTest, ANewPressReattachesTheHandleToTheNewBody) {
  ObjDragger* first = MakeDraggable("First", {-1, 0});
  ObjDragger* second = MakeDraggable("Second", {1, 0});
  Frames(1);
  Press({-1, 0});
  Frames(3);
  Release({-1, 0});
  Frames(1);
  Press({1, 0});
  Frames(1);
  EXPECT_FALSE(first->Dragg);
  EXPECT_TRUE(second->Dragg);
  EXPECT_EQ(Spring().connectedBody.get(), second->GetComponent<Rigidbody2D>());
}

TEST_F(DragTest, SkinContactFreezesTheHandleUntilRelease) {
  ObjDragger* box = MakeDraggable("Box", {0, 0});
  Frames(1);
  Press({0, 0});
  MoveTo({1, 1});
  Frames(20);
  // The flag is raised in mid-drag, after 20 frames of movement. Handle and line end are then
  // compared exactly: not even a small step towards the new finger position is allowed.
  _MainController::In_SkinCol = true;
  Vector3 held = dragger->transform().position();
  Vector3 lineEnd = Line().GetPosition(1);
  MoveTo({-2, -2});
  Frames(20);
  EXPECT_EQ(dragger->transform().position(), held);
  EXPECT_EQ(Line().GetPosition(1), lineEnd);
  EXPECT_TRUE(Line().enabled());
  EXPECT_TRUE(level->GamePlayDragSound->isPlaying());
  EXPECT_EQ(Spring().connectedBody.get(), box->GetComponent<Rigidbody2D>());

  Release({-2, -2});
  Frames(1);
  EXPECT_EQ(Spring().connectedBody.get(), nullptr);
  EXPECT_FALSE(Line().enabled());
}

TEST_F(DragTest, ResetLinesHidesTheLineAtTheOrigin) {
  ObjDragger* box = MakeDraggable("Box", {0, 0});
  Frames(1);
  Press({0, 0});
  MoveTo({1, 1});
  Frames(5);
  // No frame runs between this call and the checks, and the finger is still down, so they see the
  // effect of the call alone.
  box->resetLines();
  EXPECT_FALSE(Line().enabled());
  EXPECT_EQ(Line().GetPosition(0), Vector3{});
  EXPECT_EQ(Line().GetPosition(1), Vector3{});
}

TEST_F(DragTest, SkinCheckLetsTheFarthestHitWithinReachDecide) {
  struct Case {
    const char* name;
    float skinAt;   // x of a thin skin box to the right of the tool
    float otherAt;  // x of a thin untagged box, or 0 for none
    bool before;
    bool expected;
  };
  const Case cases[] = {
      {"skin within reach", 0.35f, 0, false, true},
      {"skin out of reach: no hit keeps the flag", 0.6f, 0, true, true},
      {"plain surface behind the skin", 0.33f, 0.37f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The starting flag makes each outcome visible: false must become true, true must be kept,
    // true must become false. The boxes are 0.02 wide and the reach is 0.4, so skin at 0.35 is met
    // at 0.34 and skin at 0.6 is missed. In the last case the skin is met at 0.32 and the plain
    // box at 0.36, so the plain one decides.
    _MainController::In_SkinCol = c.before;
    GameObject* tool = GameObject::Create("Tool");
    tool->AddComponent<SkinColCheck>()->rayLength = 0.4f;
    GameObject* skin = GameObject::Create("Skin");
    skin->SetTag("Skin");
    skin->transform().SetPosition({c.skinAt, 0, 0});
    skin->AddComponent<BoxCollider2D>()->size = {0.02f, 1};
    GameObject* other = nullptr;
    if (c.otherAt != 0) {
      other = GameObject::Create("Other");
      other->transform().SetPosition({c.otherAt, 0, 0});
      other->AddComponent<BoxCollider2D>()->size = {0.02f, 1};
    }
    Frames(1);
    Press({2.5f, 0});  // far to the right, nothing under it
    Frames(3);
    EXPECT_EQ(_MainController::In_SkinCol, c.expected);
    Release({2.5f, 0});
    Frames(1);
    Destroy(tool);
    Destroy(skin);
    if (other) Destroy(other);
    Frames(1);
  }
}

TEST_F(DragTest, HingeIsOffOnlyWhileHeld) {
  GameObject* door = GameObject::Create("Door");
  door->AddComponent<Rigidbody2D>()->gravityScale = 0;
  door->AddComponent<BoxCollider2D>();
  auto* hinge = door->AddComponent<HingeJoint2D>();
  door->AddComponent<HingeJointDisable>()->hingeJoint2 = hinge;
  Frames(1);
  Press({0, 0});
  Frames(1);
  EXPECT_FALSE(hinge->enabled());
  Release({2, 2});  // away from the door: the press still ends
  Frames(1);
  EXPECT_TRUE(hinge->enabled());
}

TEST_F(DragTest, AnItemWithGravityOnReleaseFloatsUntilLetGoThenFalls) {
  ObjDragger* item = MakeDraggable("Strawberry", {0, 0});
  item->gameObject().AddComponent<GravityOnRelease>();
  auto* body = item->GetComponent<Rigidbody2D>();
  RunFor(1.0);
  EXPECT_NEAR(item->transform().position().y, 0, 1e-4) << "it fell before it was ever let go";

  Press({0, 0});
  MoveTo({2, 3});
  RunFor(1.0);
  EXPECT_EQ(body->gravityScale, 0) << "it fell while held";
  Release({2, 3});
  Frames(1);
  EXPECT_EQ(body->gravityScale, 1);
  const float releasedAt = item->transform().position().y;
  RunFor(0.5);
  EXPECT_LT(item->transform().position().y, releasedAt - 0.3f);
}

TEST_F(DragTest, BlushOnDragChasesThePointerAtFixedSpeed) {
  GameObject* cheek = GameObject::Create("Cheek");
  auto* body = cheek->AddComponent<Rigidbody2D>();
  body->gravityScale = 0;
  cheek->AddComponent<BlushOnDrag>();
  // No press is made: moving the pointer is enough. It stands at (1.8, 2.4), 3 units from the
  // body, so the direction is (0.6, 0.8) and a velocity of (3, 4) means speed 5. Two frames cover
  // about 0.17 units, too little to reach the pointer.
  MoveTo({3 * 0.6f, 4 * 0.6f});
  Frames(2);
  Vector2 velocity = body->velocity();
  EXPECT_NEAR(velocity.x, 3.0f, 0.05f);
  EXPECT_NEAR(velocity.y, 4.0f, 0.05f);
}

}  // namespace
}  // namespace tf::testing
