/*
 * Start launches one coroutine that switches the first three entries of hints on and off in turn;
 * entries past the third are left as they are.
 */
#include "game/flow/hint_fade.h"

#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_registry.h"

namespace {
void SetShown(const tf::Ref<tf::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void HintFade::Start() {
  // The sequence reads hints[0] to hints[2] without a check, so a shorter list must stop here; an
  // empty slot passes and SetShown skips it.
  if (hints.size() < 3) {
    tf::Debug::LogError("HintFade on \"" + name() + "\": field 'hints' needs three pictures");
    return;
  }
  StartSequence(ShowInTurn());
}

tf::Sequence HintFade::ShowInTurn() {
  SetShown(hints[0], true);
  SetShown(hints[1], false);
  SetShown(hints[2], false);
  co_await tf::WaitSeconds(3);
  SetShown(hints[0], false);
  SetShown(hints[1], true);
  co_await tf::WaitSeconds(3);
  SetShown(hints[1], false);
  SetShown(hints[2], true);
  co_await tf::WaitSeconds(3);
  SetShown(hints[2], false);
}

TF_REGISTER(HintFade) { type.Base<tf::Behaviour>().Field("hints", &HintFade::hints); }
