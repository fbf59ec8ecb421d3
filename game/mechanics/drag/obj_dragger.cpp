/*
 * Drags a body through a spring on the controller's shared handle. A press puts the handle under
 * the pointer and connects the spring to this body; while the button is held, LateUpdate moves the
 * handle after the pointer and redraws the line, and the spring pulls the body along. Releasing
 * the button disconnects the spring and hides the line. Bind gathers the joint, line, camera and
 * body these steps need.
 */
#include "game/mechanics/drag/obj_dragger.h"

#include "game/flow/level_manager.h"
#include "game/flow/main_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/input/input.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/line_renderer.h"

using namespace tf;

TF_REGISTER(ObjDragger) {
  type.Base<Behaviour>()
      .Field("Dragg", &ObjDragger::Dragg)
      .Field("speed", &ObjDragger::speed)
      .Field("clickCircle", &ObjDragger::clickCircle)
      .Field("onMouseDownEvent", &ObjDragger::onMouseDownEvent)
      .Field("onMouseUpEvent", &ObjDragger::onMouseUpEvent)
      .Operation("resetLines", &ObjDragger::resetLines);
}

namespace {

Vector3 PointerWorld(const Camera& camera) {
  Vector3 screen = Input::mousePosition();
  screen.z = 0;
  return camera.ScreenToWorldPoint(screen);
}

// A straight 3D step toward the target that lands on it when it is within reach.
Vector3 MoveTowards(Vector3 from, Vector3 to, float maxStep) {
  Vector3 delta = to - from;
  float distance = delta.Magnitude();
  // The zero test protects the division below. From (0, 0, 0) to (3, 4, 0) with a step of 1, the
  // distance is 5 and the result is (0.6, 0.8, 0).
  if (distance == 0 || (maxStep >= 0 && distance <= maxStep)) return to;
  return from + delta / distance * maxStep;
}

}  // namespace

void ObjDragger::OnEnable() { Bind(); }

// Fills in only what is missing and keeps partial finds, so a later call has less to look up. True
// means all four references are set.
bool ObjDragger::Bind() {
  // Bound once, a drag frame only confirms it.
  if (DraggerJoint && DraggerLine && _cam && _rb) return true;
  // A draggable added at run time, or one enabled before the game scene had its handle,
  // binds on its first use instead.
  if (!DraggerJoint || !DraggerLine) {
    if (_MainController::instance && _MainController::instance->Dragger) {
      GameObject& handle = *_MainController::instance->Dragger;
      if (!DraggerJoint) DraggerJoint = handle.GetComponent<SpringJoint2D>();
      if (!DraggerLine) DraggerLine = handle.GetComponent<LineRenderer>();
    }
  }
  if (!_cam) _cam = Camera::main();
  if (!_rb) _rb = GetComponent<Rigidbody2D>();
  return DraggerJoint && DraggerLine && _cam && _rb;
}

void ObjDragger::OnMouseDown() {
  if (_MainController::Settings_Open) return;
  if (LevelManager::instance && LevelManager::instance->HintBtn) LevelManager::instance->HintBtn->SetActive(false);
  if (clickCircle) clickCircle->SetActive(false);
  // The hint button and the indicator are already hidden by now, even if binding fails and no drag
  // starts.
  if (!Bind()) return;
  // The handle moves before the body is connected, so the spring does not first pull toward the
  // place of the previous drag.
  DraggerJoint->transform().SetPosition(PointerWorld(*_cam));
  DraggerJoint->SetConnectedBody(_rb.get());
  Dragg = true;
  DraggerLine->SetPositionCount(2);
  // Only the near end is set here; the first DragStep sets the far end and enables the line.
  DraggerLine->SetPosition(0, transform().position());
  onMouseDownEvent.Invoke();
}

// Ends the dragging but leaves the spring connected; Release, called from LateUpdate, lets the
// body go.
void ObjDragger::OnMouseUp() {
  Dragg = false;
  onMouseUpEvent.Invoke();
}

void ObjDragger::LateUpdate() {
  // Most draggers in a level are not held: their own flag is asked first.
  if (Dragg && Input::GetMouseButton(0) && !_MainController::Settings_Open && !_MainController::In_SkinCol)
    DragStep();
  // Does not ask for Dragg, which OnMouseUp may already have cleared. It follows the button rather
  // than this object, so each enabled dragger releases the handle in that frame.
  if (Input::GetMouseButtonUp(0)) Release();
}

void ObjDragger::DragStep() {
  if (!Bind()) return;
  Vector3 pointer = PointerWorld(*_cam);
  Vector3 target{pointer.x, pointer.y, -0.1f};
  Transform& handle = DraggerJoint->transform();
  // Speed limits the handle, not the body: at speed 16 and a frame of 0.02 s it moves at most 0.32
  // units. The step is measured in 3D, so the approach to z -0.1 uses part of it.
  handle.SetPosition(MoveTowards(handle.position(), target, speed * Time::deltaTime()));
  // Started only when silent, so the sound is not restarted on each frame of the drag.
  if (LevelManager::instance && LevelManager::instance->GamePlayDragSound &&
      !LevelManager::instance->GamePlayDragSound->isPlaying())
    LevelManager::instance->GamePlayDragSound->Play();
  DraggerLine->SetPositionCount(2);
  DraggerLine->SetPosition(0, transform().position());
  DraggerLine->SetPosition(1, target);
  DraggerLine->SetEnabled(true);
}

void ObjDragger::Release() {
  // The result is ignored on purpose: whichever of joint and line was found is still reset below.
  Bind();
  if (DraggerJoint) DraggerJoint->SetConnectedBody(nullptr);
  Dragg = false;
  if (DraggerLine) DraggerLine->SetEnabled(false);
  if (LevelManager::instance && LevelManager::instance->GamePlayDragSound)
    LevelManager::instance->GamePlayDragSound->Stop();
}

void ObjDragger::resetLines() {
  // The line is all this needs, so a missing joint, camera or body does not stop the reset. Both
  // ends are put at the origin, which leaves no old segment to show.
  if (!Bind() && !DraggerLine) return;
  DraggerLine->SetEnabled(false);
  DraggerLine->SetPositionCount(2);
  DraggerLine->SetPosition(0, Vector3{});
  DraggerLine->SetPosition(1, Vector3{});
}
