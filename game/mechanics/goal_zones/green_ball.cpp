/*
 * Supplies the shared ball zone with the level's green count, or nullptr without a level.
 */
#include "game/mechanics/goal_zones/green_ball.h"

#include "game/flow/level_manager.h"
#include "platform/engine/type_registry.h"

TF_REGISTER(GreenBall) { type.Base<tf::Behaviour>(); }

int* GreenBall::Counter() const { return LevelManager::instance ? &LevelManager::instance->GreenBallCount : nullptr; }
