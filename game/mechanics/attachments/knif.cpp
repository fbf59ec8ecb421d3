/*
 * Runs a cut in stages. Update watches the distance to the target; once it is short enough, the
 * bones lose their components, one tween lifts the knife, a second throws it away, and the last
 * callback hands out the pieces and deactivates this object. ShowAutoRemove joins the same chain
 * at the throw. Both entries set cutStarted_, so whichever comes first shuts out the other.
 */
#include "game/mechanics/attachments/knif.h"

#include "game/flow/main_controller.h"
#include "game/mechanics/attachments/run_time_dragger.h"
#include "game/mechanics/drag/obj_dragger.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/line_renderer.h"
#include "platform/tween/tween.h"

TF_REGISTER(Knif) {
  type.Base<tf::Behaviour>()
      .Field("particls", &Knif::particls)
      .Field("targetObj", &Knif::targetObj)
      .Field("Bone1", &Knif::Bone1)
      .Field("Bone2", &Knif::Bone2)
      .Field("KnifObj", &Knif::KnifObj)
      .Field("hairHint", &Knif::hairHint)
      .Field("hairBons", &Knif::hairBons)
      .Field("LequidEffect", &Knif::LequidEffect)
      .Field("onetime", &Knif::onetime)
      .Operation("ShowAutoRemove", &Knif::ShowAutoRemove);
}

namespace {

constexpr float CutDistance = 0.7f;
constexpr float RisingGravity = -0.3f;
constexpr float LiftY = 10;
constexpr float LiftSeconds = 1;
constexpr float JumpSeconds = 1.5f;
constexpr float QuickJumpSeconds = 0.1f;
constexpr float HandOutSpeed = 16;
const tf::Vector3 FarAway{50, 0, 0};

template <class T>
void DestroyComponent(tf::GameObject& object) {
  if (T* component = object.GetComponent<T>()) tf::Destroy(component);
}

// If Bone2 was being dragged, CutBones has just destroyed the ObjDragger that would have hidden
// this line on release, so it is hidden here.
void HideDragLine() {
  if (!_MainController::instance || !_MainController::instance->Dragger) return;
  if (auto* line = _MainController::instance->Dragger->GetComponent<tf::LineRenderer>()) line->SetEnabled(false);
}

}  // namespace

// The limit squared is about 0.49: a knife 0.6 units away gives 0.36 and cuts, one 0.8 away gives
// 0.64 and does not.
void Knif::Update() {
  if (!onetime || cutStarted_ || !targetObj) return;
  const tf::Vector2 knife(transform().position());
  const tf::Vector2 target(targetObj->transform().position());
  // Squared, so that a knife exactly at the boundary compares equal and does not cut.
  if ((knife - target).SqrMagnitude() >= CutDistance * CutDistance) return;
  onetime = false;
  cutStarted_ = true;
  CutBones();
  HideDragLine();
  for (const auto& particle : particls) {
    if (!particle) continue;
    particle->SetGravityScale(RisingGravity);
    // Particles resting at the bottom have gone to sleep and would not feel the new pull.
    particle->WakeUp();
  }
  if (LequidEffect) LequidEffect->Play();
  // With nothing to animate there is no callback to wait for, so the pieces are handed out in the
  // same frame.
  if (!KnifObj) {
    HandOut();
    return;
  }
  // The tween may finish after this behaviour is gone, so the callback holds a Ref and tests it
  // rather than using a bare pointer.
  tf::Ref<Knif> self = this;
  tf::Tweens::MoveY(KnifObj->transform(), LiftY, LiftSeconds).OnComplete([self] {
    if (self) self->FlyAway(JumpSeconds);
  });
}

// Only cutStarted_ guards this path, so it also cuts when level data has set onetime to false.
void Knif::ShowAutoRemove() {
  if (cutStarted_) return;
  cutStarted_ = true;
  CutBones();
  HideDragLine();
  FlyAway(QuickJumpSeconds);
}

// In each bone the body goes last, after the joint and dragger that work on it. An unset bone or
// an absent component is passed over.
void Knif::CutBones() {
  if (Bone1) {
    DestroyComponent<tf::BoxCollider2D>(*Bone1);
    DestroyComponent<tf::SpringJoint2D>(*Bone1);
    DestroyComponent<tf::Rigidbody2D>(*Bone1);
  }
  if (Bone2) {
    DestroyComponent<ObjDragger>(*Bone2);
    DestroyComponent<tf::BoxCollider2D>(*Bone2);
    DestroyComponent<tf::HingeJoint2D>(*Bone2);
    DestroyComponent<tf::Rigidbody2D>(*Bone2);
  }
}

// Ends in HandOut with or without a KnifObj, so the pieces are released either way.
void Knif::FlyAway(float jumpSeconds) {
  if (!KnifObj) {
    HandOut();
    return;
  }
  tf::Ref<Knif> self = this;
  tf::Tweens::Jump(KnifObj->transform(), FarAway, 3, 1, jumpSeconds).OnComplete([self] {
    if (self) self->HandOut();
  });
}

// The pieces share one hint, so the first press on one of them hides it for the rest. A piece that
// already has a dragger keeps it, with speed and indicator overwritten.
void Knif::HandOut() {
  if (hairHint) hairHint->SetActive(true);
  for (const auto& piece : hairBons) {
    if (!piece) continue;
    ObjDragger& dragger = Mechanics::EnsureDragger(*piece);
    dragger.speed = HandOutSpeed;
    dragger.clickCircle = hairHint;
  }
  gameObject().SetActive(false);
}
