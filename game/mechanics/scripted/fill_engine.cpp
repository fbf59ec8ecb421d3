/*
 * Turns one trigger contact into a timed pour that ends in the win hand-off. The trigger handler
 * checks the tag and onetime, hides the arriving sprite, takes the drag away and starts
 * PourThenWin, which starts tweens and waits out fixed times beside them. Those waits add up to
 * 2.68 s and alone set the pace, so a missing object skips its own step without delaying the win.
 */
#include "game/mechanics/scripted/fill_engine.h"

#include "game/flow/haptic_pulse.h"
#include "game/mechanics/conventions.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"

TF_REGISTER(FillEngine) {
  type.Base<tf::Behaviour>()
      .Field("AnimatedBotal", &FillEngine::AnimatedBotal)
      .Field("waterInEngine", &FillEngine::waterInEngine)
      .Field("WaterParticle", &FillEngine::WaterParticle)
      .Field("WaterEffect", &FillEngine::WaterEffect)
      .Field("onetime", &FillEngine::onetime);
}

namespace {
constexpr tf::Vector3 PourPlace{-1.865f, 1.418f, 0};
constexpr tf::Vector3 AwayPlace{-10.865f, 1.418f, 0};
constexpr float PourTiltDegrees = -48.6f;
constexpr float WaterLevelY = 0.11f;

void SetShown(const tf::Ref<tf::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void FillEngine::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!other.CompareTag("PlayerMain") || !onetime) return;
  HapticPulse::IfEnabled(&gameObject());
  other.gameObject().SetTag("Untagged");
  onetime = false;
  if (auto* sprite = other.gameObject().GetComponent<tf::SpriteRenderer>()) sprite->SetEnabled(false);
  Mechanics::DeactivateDragger();
  StartSequence(PourThenWin());
}

tf::Sequence FillEngine::PourThenWin() {
  tf::Ref<tf::GameObject> bottle = AnimatedBotal;
  SetShown(bottle, true);
  if (bottle) tf::Tweens::LocalMove(bottle->transform(), PourPlace, 0.2f);
  co_await tf::WaitSeconds(0.2f);

  if (bottle) tf::Tweens::LocalRotate(bottle->transform(), {0, 0, PourTiltDegrees}, 0.2f);
  // This wait is 0.02 s shorter than the tilt, so the pour begins just before the bottle is fully
  // tipped.
  co_await tf::WaitSeconds(0.18f);

  if (WaterEffect && WaterEffect->isActiveAndEnabled()) WaterEffect->Play();
  SetShown(WaterParticle, true);
  co_await tf::WaitSeconds(0.8f);

  if (waterInEngine) tf::Tweens::LocalMoveY(waterInEngine->transform(), WaterLevelY, 2);
  // Waits for only half of the 2 s rise: the water is still climbing when the pour stops, and
  // reaches its level about 0.5 s after the win hand-off starts.
  co_await tf::WaitSeconds(1);

  SetShown(WaterParticle, false);
  if (WaterEffect) WaterEffect->Stop();
  if (bottle) tf::Tweens::LocalMove(bottle->transform(), AwayPlace, 0.5f);
  co_await tf::WaitSeconds(0.5f);

  Mechanics::StartLevelComp(*this);
}
