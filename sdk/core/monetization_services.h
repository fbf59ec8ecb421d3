#pragma once
// MonetizationServices: the static facade game code reaches the SDK through.
//
// It is a namespace, not a class, so that each SDK library adds its own part next to its code
// (sdk/remote_config adds MonetizationServices::Remote, sdk/ads adds the rest of ::Ads, ...)
// while the core, which they all depend on, includes none of them.

#include <future>

#include "sdk/core/tickable.h"

namespace Monetization::MonetizationServices {

namespace Dispatcher {
/// Runs `action` on the main thread during the next frame. Any thread.
void Add(Action action);
}  // namespace Dispatcher

namespace DelayedAction {
/// Runs `action` once after `delay` seconds (unscaled with `ignoreTimeScale`). Any thread.
void Add(Action action, float delay, bool ignoreTimeScale);
}  // namespace DelayedAction

namespace Ads {
/// Starts the SDK when automatic start is off; complete on return. Main thread.
std::future<void> Initialize();
}  // namespace Ads

}  // namespace Monetization::MonetizationServices
