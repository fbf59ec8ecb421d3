/*
 * Runs a catch-and-swallow cycle that ends in the win when the fourth bee is eaten.
 * OnTriggerEnter2D parks the bee, raises isEating and takes control from the player; Eat moves the
 * tongue out and back with two chained tweens; Swallowed then completes the level or gives control
 * back. beesEat is both the counter and the index of the next parking point.
 */
#include "game/mechanics/scripted/frog_bees.h"

#include <string>
#include <vector>

#include "game/flow/haptic_pulse.h"
#include "game/flow/main_controller.h"
#include "game/mechanics/conventions.h"
#include "game/mechanics/drag/obj_dragger.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/joint_2d.h"
#include "platform/render/animation.h"
#include "platform/tween/tween.h"

TF_REGISTER(FrogBees) {
  type.Base<tf::Behaviour>()
      .Field("tongue", &FrogBees::tongue)
      .Field("beesParent", &FrogBees::beesParent)
      .Field("beesPos", &FrogBees::beesPos)
      .Field("beeSmash", &FrogBees::beeSmash)
      .Field("beeSound", &FrogBees::beeSound)
      .Field("isEating", &FrogBees::isEating)
      .Field("beesEat", &FrogBees::beesEat)
      .Operation("CallLevelComplete", &FrogBees::CallLevelComplete)
      .Check([](const FrogBees& f) {
        return f.beesPos.size() >= 4 ? std::string()
                                     : "expected at least 4 entries in \"beesPos\", found " + std::to_string(f.beesPos.size());
      });
}

namespace {
constexpr int BeesToEat = 4;
constexpr float TongueReachY = -3;
constexpr float TongueSeconds = 1;
constexpr tf::Vector3 HandleRestPlace{0, -2.9f, 0};
}  // namespace

void FrogBees::SetHinge(bool enabled) {
  if (auto* hinge = GetComponent<tf::HingeJoint2D>()) hinge->SetEnabled(enabled);
}

void FrogBees::OnMouseDown() { SetHinge(false); }

void FrogBees::OnMouseUp() { SetHinge(true); }

void FrogBees::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!other.CompareTag("Sticky") || isEating) return;
  tf::GameObject& bee = other.gameObject();
  HapticPulse::IfEnabled(&gameObject());
  // The new tag keeps this bee from passing the Sticky test again while it hangs under beesParent.
  bee.SetTag("zip");
  if (beeSmash && beeSmash->isActiveAndEnabled()) beeSmash->Play();
  if (auto* animation = bee.GetComponent<tf::Animation>()) animation->Play("Bee Die");
  if (beesParent) bee.transform().SetParent(beesParent.get());
  // Content with too few parking points is refused at load; past the last one (a frog made in
  // code) the bee stays where it was caught.
  if (beesEat >= 0 && beesEat < static_cast<int>(beesPos.size())) bee.transform().SetLocalPosition(beesPos[beesEat]);
  // Raised after its use as an index: the first bee takes beesPos[0] and the fourth beesPos[3],
  // which leaves beesEat at 4, the value Swallowed compares with.
  ++beesEat;
  isEating = true;
  Mechanics::DeactivateDragger();
  if (auto* collider = GetComponent<tf::Collider2D>()) collider->SetEnabled(false);
  if (auto* dragger = GetComponent<ObjDragger>()) {
    dragger->SetEnabled(false);
    dragger->resetLines();
  }
  Eat();
}

void FrogBees::Eat() {
  // The press that dragged the frog here switched the hinge off, so it goes on again for the time
  // the tongue moves.
  SetHinge(true);
  if (auto* collider = GetComponent<tf::Collider2D>()) collider->SetEnabled(false);
  if (!tongue) {
    Swallowed();
    return;
  }
  // The tweens outlast this call, so their callbacks hold a handle and test it in case the frog is
  // destroyed meanwhile.
  tf::Ref<FrogBees> self = this;
  tf::Tweens::LocalMoveY(*tongue, TongueReachY, TongueSeconds).OnComplete([self] {
    if (!self) return;
    if (self->beesParent) {
      // The bees are gathered first and destroyed afterwards, so the index loop does not depend on
      // when a destroyed child leaves its parent.
      std::vector<tf::GameObject*> caught;
      for (int i = 0; i < self->beesParent->childCount(); ++i) caught.push_back(&self->beesParent->GetChild(i)->gameObject());
      for (tf::GameObject* bee : caught) tf::Destroy(bee);
    }
    if (!self->tongue) return;
    tf::Tweens::LocalMoveY(*self->tongue, 0, TongueSeconds).OnComplete([self] {
      if (self) self->Swallowed();
    });
  });
}

void FrogBees::Swallowed() {
  tf::Debug::Log("Yes eating");
  // The winning branch leaves isEating true and the frog's collider off, so no fifth bee is caught
  // while the level ends.
  if (beesEat == BeesToEat) {
    if (beeSound) beeSound->Stop();
    CallLevelComplete();
    return;
  }
  _MainController* controller = _MainController::instance;
  // The handle goes back to its rest place before it is shown; showing it comes last, once the
  // frog's own collider and dragger are on again.
  if (controller && controller->Dragger) controller->Dragger->transform().SetPosition(HandleRestPlace);
  isEating = false;
  if (auto* collider = GetComponent<tf::Collider2D>()) collider->SetEnabled(true);
  if (auto* dragger = GetComponent<ObjDragger>()) dragger->SetEnabled(true);
  SetHinge(false);
  if (controller && controller->Dragger) controller->Dragger->SetActive(true);
}

void FrogBees::CallLevelComplete() { Mechanics::CompleteLevel(*this); }
