/*
 * Counts squeezes, reveals milk drops from the back of a list and links the level's two tasks.
 * MilkAct reveals drops while the list holds any; the first call that finds it empty starts
 * ShowStepComplete, which shows the tick and then the Next button. NextBtnFunc takes that display
 * away, gives the drag handle back and types the second instruction.
 */
#include "game/mechanics/scripted/milk_bowl.h"

#include <algorithm>

#include "game/flow/haptic_pulse.h"
#include "game/flow/level_manager.h"
#include "game/flow/main_controller.h"
#include "game/mechanics/conventions.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/tween/tween.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_tweens.h"

TF_REGISTER(MilkBowl) {
  type.Base<tf::Behaviour>()
      .Field("MilkInBowl", &MilkBowl::MilkInBowl)
      .Field("count", &MilkBowl::count)
      .Field("Onetime", &MilkBowl::Onetime)
      .Field("MilkHint", &MilkBowl::MilkHint)
      .Field("NoseHint", &MilkBowl::NoseHint)
      .Field("NextBtn", &MilkBowl::NextBtn)
      .Operation("MilkAct", &MilkBowl::MilkAct)
      .Operation("NextBtnFunc", &MilkBowl::NextBtnFunc);
}

namespace {
constexpr int DropsPerSqueeze = 20;
constexpr const char* SecondTask = "clean his nose!";

void SetShown(const tf::Ref<tf::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

void PlayIfReady(const tf::Ref<tf::AudioSource>& source) {
  if (source && source->isActiveAndEnabled()) source->Play();
}
}  // namespace

void MilkBowl::OnEnable() {
  // Enabling the bowl again must not bring the first hint back during the second task.
  if (enabledOnce_) return;
  enabledOnce_ = true;
  SetShown(MilkHint, true);
  SetShown(NoseHint, false);
}

void MilkBowl::MilkAct() {
  // With 200 drops and a count of 200, the first squeeze lowers count to 180 and reveals indices
  // 199 down to 180. The tenth brings it to 0 and empties the list, so the eleventh finishes the
  // step.
  count -= DropsPerSqueeze;
  if (!MilkInBowl.empty()) {
    // A count that level data left off the 20-step grid can fall below 0 while drops remain;
    // the reveal stops at the first drop instead of reading before the list.
    const int lowest = std::max(count, 0);
    for (int i = static_cast<int>(MilkInBowl.size()) - 1; i >= lowest; --i) {
      SetShown(MilkInBowl[i], true);
      // The loop runs from the back, so each erase takes the last element and the indices still to
      // come do not shift.
      MilkInBowl.erase(MilkInBowl.begin() + i);
    }
    return;
  }
  // Squeezes can go on after the step is finished; without this test each would bring the tick and
  // the button back.
  if (!Onetime) return;
  Onetime = false;
  HapticPulse::IfEnabled(&gameObject());
  Mechanics::DeactivateDragger();
  StartSequence(ShowStepComplete());
}

tf::Sequence MilkBowl::ShowStepComplete() {
  if (_MainController* c = _MainController::instance) {
    SetShown(c->FinalPar, true);
    if (c->TickSymbol) tf::Tweens::Scale(*c->TickSymbol, 1.0f, 0.5f).SetEase(tf::Ease::OutBounce);
    PlayIfReady(c->TickSound);
    PlayIfReady(c->CompSound);
  }
  // The wait and the button do not depend on the controller, so the player can move on without
  // one.
  co_await tf::WaitSeconds(0.1f);
  SetShown(NextBtn, true);
}

void MilkBowl::NextBtnFunc() {
  _MainController* c = _MainController::instance;
  if (c) {
    SetShown(c->FinalPar, false);
    if (c->TickSymbol) tf::Tweens::Scale(*c->TickSymbol, 0.0f, 0.1f).SetEase(tf::Ease::OutBounce);
    SetShown(c->Dragger, true);
  }
  if (LevelManager::instance) LevelManager::instance->LevelDescription = SecondTask;
  if (c && c->LevelDescriptionText) {
    tf::Text& text = *c->LevelDescriptionText;
    // Play hid the first instruction; the new one has to be seen to be read.
    text.gameObject().SetActive(true);
    text.richText = true;
    tf::UITweens::Typewriter(text, SecondTask, 0.5f);
  }
  SetShown(NextBtn, false);
}
