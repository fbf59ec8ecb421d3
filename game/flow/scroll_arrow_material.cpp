#include "game/flow/scroll_arrow_material.h"

#include <cmath>

#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/time.h"
#include "platform/engine/type_registry.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"

namespace {
// Components given in bytes: 0, 153, 255 at about half opacity.
constexpr tf::Color EndColor{0.0f, 153.0f / 255.0f, 1.0f, 125.0f / 255.0f};
}  // namespace

void ScrollArrowMaterial::Start() {
  if (!lineRenderer) {
    tf::Debug::LogError("ScrollArrowMaterial on \"" + gameObject().name() + "\": field 'lineRenderer' is not set");
    return;
  }
  arrowMaterial = lineRenderer->material();
  lineRenderer->endColor = EndColor;
}

void ScrollArrowMaterial::Update() {
  if (!arrowMaterial || !lineRenderer) return;
  // Only the fraction matters to a repeating texture; keeping it small keeps it exact in a float
  // after hours of play.
  double scrolled = std::fmod(tf::Time::time() * scrollSpeed, 1.0);
  arrowMaterial->SetTextureOffset(tf::Material::MainTex, {static_cast<float>(-scrolled), 0});
}

TF_REGISTER(ScrollArrowMaterial) {
  type.Base<tf::Behaviour>()
      .Field("lineRenderer", &ScrollArrowMaterial::lineRenderer)
      .Field("scrollSpeed", &ScrollArrowMaterial::scrollSpeed);
}
