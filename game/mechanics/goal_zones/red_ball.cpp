/*
 * Supplies the shared ball zone with the level's red count, or nullptr without a level.
 */
#include "game/mechanics/goal_zones/red_ball.h"

#include "game/flow/level_manager.h"
#include "platform/engine/type_registry.h"

TF_REGISTER(RedBall) { type.Base<tf::Behaviour>(); }

int* RedBall::Counter() const { return LevelManager::instance ? &LevelManager::instance->RedBallCount : nullptr; }
