/*
 * Starts one tween that repeats without end; Yoyo plays every second pass backwards, so the
 * rotation does not jump.
 */
#include "game/flow/rot_loop.h"

#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/tween/tween.h"

void RotLoop::Start() { tf::Tweens::LocalRotate(transform(), {0, 0, ZRot}, timer).SetLoops(-1, tf::LoopType::Yoyo); }

TF_REGISTER(RotLoop) { type.Base<tf::Behaviour>().Field("ZRot", &RotLoop::ZRot).Field("timer", &RotLoop::timer); }
