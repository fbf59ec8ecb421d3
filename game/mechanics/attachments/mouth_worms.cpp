/*
 * Only registers the part list; HeadCol does the work on it.
 */
#include "game/mechanics/attachments/mouth_worms.h"

#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"

TF_REGISTER(MouthWorms) { type.Base<tf::Behaviour>().Field("_Objs", &MouthWorms::_Objs); }
