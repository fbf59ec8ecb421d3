#pragma once
// The bleeding that follows a pulled paw, tooth or arrow: the blood shows with its sound, then
// the drops appear one by one.

#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/sequence.h"

namespace tf {
class AudioSource;
class GameObject;
}  // namespace tf

namespace Mechanics {

/// Seconds between two drops appearing.
inline constexpr float BloodDropSeconds = 0.05f;

/// Plays `sound` and shows `blood` (either may be null), then activates each of `drops` in order,
/// each BloodDropSeconds after the one before; run it as a nested step of the owner's sequence.
tf::Sequence FlowBlood(tf::Ref<tf::GameObject> blood, tf::Ref<tf::AudioSource> sound,
                       std::vector<tf::Ref<tf::GameObject>> drops);

}  // namespace Mechanics
