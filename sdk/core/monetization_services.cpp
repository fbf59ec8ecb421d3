/*
 * Forwards the facade's calls to the dispatcher, the delayed-action manager and the start-up
 * class, moving each action along; it keeps no state and adds no checks.
 */
#include "sdk/core/monetization_services.h"

#include "sdk/core/monetization_initialize_on_load.h"
#include "sdk/core/thread_dispatcher.h"

namespace Monetization {

void MonetizationServices::Dispatcher::Add(Action action) { ThreadDispatcher::Enqueue(std::move(action)); }

void MonetizationServices::DelayedAction::Add(Action action, float delay, bool ignoreTimeScale) {
  DelayedActionManager::Add(std::move(action), delay, ignoreTimeScale);
}

std::future<void> MonetizationServices::Ads::Initialize() { return MonetizationInitializeOnLoad::Initialize(); }

}  // namespace Monetization
