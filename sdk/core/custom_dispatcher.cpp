/*
 * Drains queued actions on the ticking thread while holding the queue's lock, and sends whatever
 * they throw to one reporting function. Queue and work flag change together under that lock, so
 * neither gets ahead of the other.
 */
#include "sdk/core/custom_dispatcher.h"

#include <stdexcept>

#include "sdk/core/message.h"
#include "sdk/core/monetization_constants.h"
#include "sdk/core/monetization_links.h"

namespace Monetization {

void ReportDispatchedError(const std::exception& error) {
  if (MonetizationConstants::UseLogs())
    Message::LogException(Tag::Dispatcher, error);
  else
    MonetizationLinks::Analytics().ReportUnhandledException(error);
}

void CustomDispatcher::Enqueue(Action action) {
  std::lock_guard lock(lock_);
  adEventsQueue.push_back(std::move(action));
  SetHasWork(true);
}

void CustomDispatcher::Clear() {
  std::lock_guard lock(lock_);
  adEventsQueue.clear();
  SetHasWork(false);
}

void CustomDispatcher::Tick() {
  if (!HasWork()) return;
  std::lock_guard lock(lock_);
  while (!adEventsQueue.empty()) {
    // Moved out and popped before it runs, because the action may call Enqueue or Clear on this
    // same queue.
    Action action = std::move(adEventsQueue.front());
    adEventsQueue.pop_front();
    if (action) {
      try {
        action();
      } catch (const std::exception& e) {
        ReportDispatchedError(e);
      } catch (...) {
        // Wrapped in a runtime_error, since the reporter accepts only std::exception.
        ReportDispatchedError(std::runtime_error("a dispatched action threw a value that is not an exception"));
      }
    }
  }
  // Idle only once the drain is over: the actions still queued, and the one running, are pending.
  SetHasWork(false);
}

}  // namespace Monetization
