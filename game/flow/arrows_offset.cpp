/*
 * Moves the shared material's texture offset once per frame; speed 3 over a 0.1 s frame adds -0.02
 * to y.
 */
#include "game/flow/arrows_offset.h"

#include "platform/engine/time.h"
#include "platform/engine/type_registry.h"

void ArrowsOffset::LateUpdate() {
  offset.y += tf::Time::deltaTime() * (speed / -15.0f);
  if (sharedMat) sharedMat->SetTextureOffset(texID, offset);
}

TF_REGISTER(ArrowsOffset) {
  type.Base<tf::Behaviour>().Field("speed", &ArrowsOffset::speed).Field("sharedMat", &ArrowsOffset::sharedMat);
}
