#pragma once
// ObjDragger: pressing on this object hangs its body on the shared drag handle, which then
// chases the finger; any release of the pointer lets go.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/wired_event.h"

namespace tf {
class Camera;
class GameObject;
class LineRenderer;
class Rigidbody2D;
class SpringJoint2D;
}  // namespace tf

class ObjDragger : public tf::Behaviour {
 public:
  tf::Ref<tf::SpringJoint2D> DraggerJoint;
  tf::Ref<tf::Rigidbody2D> _rb;
  tf::Ref<tf::LineRenderer> DraggerLine;
  tf::Ref<tf::Camera> _cam;
  /// True from a press on this object until the pointer is released.
  bool Dragg = false;
  /// World units per second at which the handle chases the finger.
  float speed = 16;
  tf::Ref<tf::GameObject> clickCircle;
  tf::WiredEvent onMouseDownEvent;
  tf::WiredEvent onMouseUpEvent;

  void OnEnable() override;
  void OnMouseDown() override;
  void OnMouseUp() override;
  void LateUpdate() override;

  /// Hides the handle's line and puts both its points at the origin. Main thread.
  void resetLines();

 private:
  /// Finds the handle's joint and line, the main camera and the own body; true when all are there.
  bool Bind();
  void DragStep();
  void Release();
};
