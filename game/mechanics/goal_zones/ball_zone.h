#pragma once
// The hole of a ball-sorting level. Balls of the zone's colour are counted in and out on the
// level's shared counters; the level is won when both colours hold three balls at once.
// GreenBall and RedBall are the two zones.

#include <string_view>

#include "platform/engine/component.h"

class BallZone : public tf::Behaviour {
 public:
  void OnTriggerEnter2D(tf::Collider2D& other) override;
  void OnTriggerExit2D(tf::Collider2D& other) override;

 protected:
  virtual std::string_view BallTag() const = 0;
  /// This zone's counter on the level manager, or nullptr without a level.
  virtual int* Counter() const = 0;
};
