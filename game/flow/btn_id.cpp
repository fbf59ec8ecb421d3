/*
 * Registers the component and its level index as "id".
 */
#include "game/flow/btn_id.h"

#include "platform/engine/type_registry.h"

TF_REGISTER(BtnId) { type.Base<tf::Behaviour>().Field("id", &BtnId::id); }
