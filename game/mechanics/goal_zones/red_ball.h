#pragma once
// RedBall: the hole for red balls (see BallZone).

#include "game/mechanics/goal_zones/ball_zone.h"

class RedBall : public BallZone {
 protected:
  std::string_view BallTag() const override { return "RedBall"; }
  int* Counter() const override;
};
