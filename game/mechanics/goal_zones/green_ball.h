#pragma once
// GreenBall: the hole for green balls (see BallZone).

#include "game/mechanics/goal_zones/ball_zone.h"

class GreenBall : public BallZone {
 protected:
  std::string_view BallTag() const override { return "GreenBall"; }
  int* Counter() const override;
};
