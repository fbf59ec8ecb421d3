#pragma once
// GravityOnRelease: an item that floats where the level puts it until the player first lets go
// of it; from then on gravity pulls it, so an item let go over a container drops into it.
// It listens to the presses on its own object, like the ObjDragger beside it.

#include "platform/engine/component.h"

class GravityOnRelease : public tf::Behaviour {
 public:
  /// The gravity scale the item's body takes at the first release.
  float gravityScale = 1;

  void OnMouseUp() override;
};
