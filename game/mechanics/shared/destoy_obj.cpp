/*
 * Enabling the component schedules its whole object for destruction 1 s later.
 */
#include "game/mechanics/shared/destoy_obj.h"

#include "platform/engine/lifecycle.h"
#include "platform/engine/type_registry.h"

TF_REGISTER(destoyObj) { type.Base<tf::Behaviour>(); }

void destoyObj::OnEnable() { tf::Destroy(&gameObject(), 1.0f); }
