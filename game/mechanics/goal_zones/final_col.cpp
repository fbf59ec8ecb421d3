#include "game/mechanics/goal_zones/final_col.h"

#include "game/flow/haptic_pulse.h"
#include "game/mechanics/conventions.h"
#include "game/mechanics/goal_zones/goal_sink.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"
#include "platform/physics/collider_2d.h"

TF_REGISTER(FinalCol) {
  type.Base<tf::Behaviour>()
      .Field("onetime", &FinalCol::onetime)
      .Field("Compcounter", &FinalCol::Compcounter)
      .Field("counter", &FinalCol::counter)
      .Field("completeEvent", &FinalCol::completeEvent)
      .Field("otherHapticPlaying", &FinalCol::otherHapticPlaying)
      .Operation("TriggerData", &FinalCol::TriggerData)
      .Operation("CallLevelComplete", &FinalCol::CallLevelComplete);
}

void FinalCol::OnTriggerEnter2D(tf::Collider2D& other) {
  if (!other.CompareTag("PlayerMain") || !onetime) return;
  Pulse();
  other.gameObject().SetTag("Untagged");
  GoalSink::Take(gameObject(), other.gameObject());
  Count();
}

void FinalCol::TriggerData() {
  // A goal that is switched off counts nothing, as its trigger hears nothing then.
  if (!isActiveAndEnabled()) return;
  Pulse();
  Count();
}

void FinalCol::Count() {
  // Exact equality: the zone wins on the success that reaches the target and never again.
  if (++counter == Compcounter) {
    onetime = false;
    CallLevelComplete();
  }
}

void FinalCol::Pulse() {
  if (!otherHapticPlaying) HapticPulse::IfEnabled(&gameObject());
}

void FinalCol::CallLevelComplete() {
  Mechanics::CompleteLevel(*this);
  completeEvent.Invoke();
}
