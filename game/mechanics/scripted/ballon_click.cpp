/*
 * Bursts a balloon through a short timed sequence that ends by destroying the object, and offers
 * operations that stop the balloon or send it home. The trigger sets isBurst and calls PinBall,
 * which starts Burst; PinBall itself does not look at that flag. Burst, killDoMoveEffect and
 * moveBack all act on the tweens tied to this game object, so each kills them rather than leave
 * two movements running.
 */
#include "game/mechanics/scripted/ballon_click.h"

#include <algorithm>
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/random.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/particle_system.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"

TF_REGISTER(BallonClick) {
  type.Base<tf::Behaviour>()
      .Field("burstForm_1", &BallonClick::burstForm_1)
      .Field("burstForm_2", &BallonClick::burstForm_2)
      .Field("partColor", &BallonClick::partColor)
      .Field("smokeParticles", &BallonClick::smokeParticles)
      .Field("ballonBurstSound", &BallonClick::ballonBurstSound)
      .Field("ballonAudio", &BallonClick::ballonAudio)
      .Field("orignalPlace", &BallonClick::orignalPlace)
      .Field("isBurst", &BallonClick::isBurst)
      .Operation("PinBall", &BallonClick::PinBall)
      .Operation("killDoMoveEffect", &BallonClick::killDoMoveEffect)
      .Operation("moveBack", &BallonClick::moveBack)
      .Check([](const BallonClick& b) {
        // One loop covers both lists, and f + 1 turns the index into the field's suffix, so a
        // short second list is reported as burstForm_2.
        const std::vector<const tf::Sprite*>* forms[] = {&b.burstForm_1, &b.burstForm_2};
        for (size_t f = 0; f < 2; ++f)
          if (forms[f]->size() < 3)
            return "expected at least 3 entries in \"burstForm_" + std::to_string(f + 1) + "\", found " +
                   std::to_string(forms[f]->size());
        return std::string();
      });
}

namespace {
constexpr size_t BurstFrames = 3;
constexpr float FrameSeconds = 0.05f;
constexpr float MoveBackSeconds = 1;
}  // namespace

void BallonClick::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!other.CompareTag("Player") || isBurst) return;
  // Set before the sequence starts, so another pin touching the balloon while the frames play does
  // not start a second burst.
  isBurst = true;
  PinBall();
}

void BallonClick::PinBall() { StartSequence(Burst()); }

tf::Sequence BallonClick::Burst() {
  // The upper bound is left out, so the draw is 0 or 1. The reference stays in use across the
  // waits below, which works because the list is a member and lives as long as the balloon.
  const std::vector<const tf::Sprite*>& form = tf::Random::Range(0, 2) == 0 ? burstForm_1 : burstForm_2;
  if (smokeParticles) {
    smokeParticles->transform().SetPosition(transform().position());
    smokeParticles->Play();
  }
  // The empty test comes first because a list with no clips has no index to draw.
  if (ballonAudio && !ballonBurstSound.empty())
    ballonAudio->PlayOneShot(ballonBurstSound[tf::Random::Range(0, static_cast<int>(ballonBurstSound.size()))]);

  auto* sprite = GetComponent<tf::SpriteRenderer>();
  // Content with a short form is refused at load; one made in code shows the frames it has.
  for (size_t i = 0; i < BurstFrames; ++i) {
    // With a form of two entries the third pass keeps the second frame up but still waits, so the
    // burst lasts 3 x 0.05 = 0.15 s whatever the list holds.
    if (sprite && i < form.size()) {
      sprite->sprite = form[i];
      sprite->color = partColor;
    }
    co_await tf::WaitSeconds(FrameSeconds);
  }
  // Tweens go before the object, so none is left driving a destroyed transform.
  tf::Tweens::Kill(&gameObject());
  tf::Destroy(&gameObject());
}

void BallonClick::killDoMoveEffect() {
  tf::Tweens::Kill(&gameObject());
  if (auto* body = GetComponent<tf::Rigidbody2D>()) body->SetConstraints(tf::RigidbodyConstraints2D::FreezeRotation);
}

void BallonClick::moveBack() {
  tf::Tweens::Kill(&gameObject());
  // The tweens are already stopped here, so without an orignalPlace the balloon stays where it is
  // and its constraints do not change.
  if (!orignalPlace) return;
  tf::Ref<BallonClick> self = this;
  tf::Tweens::Move(transform(), orignalPlace->transform().position(), MoveBackSeconds)
      .SetEase(tf::Ease::Linear)
      .OnComplete([self] {
        // The balloon may have been destroyed during the flight, so the Ref is tested before the
        // body is touched.
        if (!self) return;
        if (auto* body = self->GetComponent<tf::Rigidbody2D>())
          body->SetConstraints(tf::RigidbodyConstraints2D::FreezeAll);
      });
}
