/*
 * Merges two balls of the same name when they touch: both are hidden and stop colliding, and the
 * BallNo24 object appears midway, is scaled and then becomes a dynamic body.
 */
#include "game/mechanics/attachments/addition.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/tween/tween.h"

TF_REGISTER(Addition) { type.Base<tf::Behaviour>().Field("BallNo24", &Addition::BallNo24); }

namespace {

void Consume(tf::GameObject& ball) {
  for (auto* circle : ball.GetComponents<tf::CircleCollider2D>()) circle->SetEnabled(false);
  for (auto* sprite : ball.GetComponents<tf::SpriteRenderer>()) sprite->SetEnabled(false);
}

}  // namespace

void Addition::OnCollisionEnter2D(const tf::Collision2D& collision) {
  tf::GameObject& other = collision.gameObject();
  if (merged_ || other.name() != gameObject().name()) return;
  merged_ = true;
  // The partner may get its own callback for this contact; the flag makes it return at once, so
  // the pair merges once.
  if (auto* partner = other.GetComponent<Addition>()) partner->merged_ = true;
  // With the balls at x = 1 and x = 3 the sum appears at x = 2.
  const tf::Vector3 middle = (transform().position() + other.transform().position()) * 0.5f;
  Consume(gameObject());
  Consume(other);
  if (!BallNo24) return;
  BallNo24->transform().SetPosition(middle);
  BallNo24->SetActive(true);
  // The callback runs after the 0.2 second tween, when the object may be gone, so it holds a Ref
  // and tests it.
  tf::Ref<tf::GameObject> sum = BallNo24;
  tf::Tweens::Scale(BallNo24->transform(), 0.8f, 0.2f).OnComplete([sum] {
    if (auto* body = sum ? sum->GetComponent<tf::Rigidbody2D>() : nullptr)
      body->SetBodyType(tf::RigidbodyType2D::Dynamic);
  });
}
