/*
 * Passes each static call on to one of two service objects, so code queueing from any thread and
 * the ticking host reach the same pending work.
 */
#include "sdk/core/thread_dispatcher.h"

namespace Monetization {
namespace {

// C++ initialises a function-local static once even when threads race here, so first use needs no
// lock.
CustomDispatcher* dispatcher() {
  static CustomDispatcher* const instance = new CustomDispatcher();  // never freed: callback threads may outlive main
  return instance;
}

ConcurrentActions* actionService() {
  static ConcurrentActions* const instance = new ConcurrentActions();
  return instance;
}

}  // namespace

void ThreadDispatcher::Enqueue(Action action) { dispatcher()->Enqueue(std::move(action)); }
IDispatcherService& ThreadDispatcher::GetTickable() { return *dispatcher(); }
// The object itself stays, so references from GetTickable remain valid.
void ThreadDispatcher::Discard() { dispatcher()->Clear(); }

void DelayedActionManager::Add(Action action, float delay, bool ignoreTimeScale) {
  actionService()->AddAction(std::move(action), delay, ignoreTimeScale);
}
IDelayedActionService& DelayedActionManager::GetTickable() { return *actionService(); }
void DelayedActionManager::Discard() { actionService()->Clear(); }

}  // namespace Monetization
