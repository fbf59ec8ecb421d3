/*
 * Runs the bleeding as a coroutine that finishes once the last drop has been handled, so an owner
 * that awaits it can act right after.
 */
#include "game/mechanics/joint_loss/blood_flow.h"

#include "platform/audio/audio_source.h"
#include "platform/engine/game_object.h"

namespace Mechanics {

// Taken by value because the coroutine outlives the call: its frame keeps its own copies across
// the waits.
tf::Sequence FlowBlood(tf::Ref<tf::GameObject> blood, tf::Ref<tf::AudioSource> sound,
                       std::vector<tf::Ref<tf::GameObject>> drops) {
  if (sound) sound->Play();
  if (blood) blood->SetActive(true);
  for (const auto& drop : drops) {
    // The wait comes before the drop, so the first shows at about 0.05 s and the tenth at about
    // 0.5 s.
    co_await tf::WaitSeconds(BloodDropSeconds);
    if (drop) drop->SetActive(true);
  }
}

}  // namespace Mechanics
