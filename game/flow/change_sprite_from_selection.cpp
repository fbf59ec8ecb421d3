/*
 * Registers the component with its one field, a reference to a sprite renderer.
 */
#include "game/flow/change_sprite_from_selection.h"

#include "platform/engine/type_registry.h"
#include "platform/render/sprite_renderer.h"

TF_REGISTER(ChangeSpriteFromSelection) {
  type.Base<tf::Behaviour>().Field("EarBudSprite", &ChangeSpriteFromSelection::EarBudSprite);
}
