#pragma once
// SkinColCheck: on a tool that may not be pushed into skin. While the finger is down it looks a
// short way toward the finger and holds every drag while the farthest thing there is skin.

#include "platform/engine/component.h"

class SkinColCheck : public tf::Behaviour {
 public:
  /// World units looked ahead of the tool's centre.
  float rayLength = 0.1f;

  void FixedUpdate() override;
};
