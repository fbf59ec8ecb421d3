/*
 * Answers review requests and launches asynchronously: a client call returns a ReviewOperation at
 * once, and a delayed worker task decides its outcome. A successful request puts a ticket id in
 * the shared State; a launch takes it out again, then crosses the main-thread queue, which the
 * module drains, so that ShowSheet runs on the main thread. Closing the sheet posts back to the
 * worker, where Finish completes the operation. Each hop carries the generation read at the call,
 * so hops from before a Reset stop without completing anything.
 */
#include "platform/services/store_review.h"

#include <atomic>
#include <set>

#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/services/journal.h"
#include "platform/services/main_thread_queue.h"
#include "platform/services/service_clock.h"
#include "platform/services/service_settings.h"
#include "platform/services/store_review_sheet.h"

namespace tf {
namespace {

constexpr const char* Service = StoreReviewClient::kService;

ServiceWorker& Worker() {
  static ServiceWorker worker(Service);
  return worker;
}

struct State {
  // Guards open and nextTicket; generation is atomic, and toMain is used without this lock.
  std::mutex mutex;
  // Tickets handed out and not launched yet.
  std::set<std::uint64_t> open;
  std::uint64_t nextTicket = 1;
  // The sheet lives on the main thread; the worker hands its showing over through this queue.
  MainThreadQueue toMain;
  // Bumped by Reset so that answers of an earlier engine run are dropped.
  std::atomic<std::uint64_t> generation{1};
  static State& Get() {
    static State state;
    return state;
  }
};

bool Current(std::uint64_t generation) { return State::Get().generation == generation; }

// Empty means no error. Names outside the four listed give InternalError: "NetworkError" maps to
// its own code, while "Timeout", and even "NoError", reads as InternalError.
ReviewErrorCode ErrorSetting(const char* pointer) {
  const std::string name = ServiceSettings::Value<std::string>(pointer, "");
  if (name.empty()) return ReviewErrorCode::NoError;
  for (ReviewErrorCode code : {ReviewErrorCode::NetworkError, ReviewErrorCode::ServiceUnavailable,
                               ReviewErrorCode::InvalidTicket, ReviewErrorCode::SheetAlreadyShown})
    if (name == ToString(code)) return code;
  return ReviewErrorCode::InternalError;
}

// Journals before completing, so the entry has been appended by the time a caller sees isDone turn
// true. Success is written as a null error, and a zero ticket is left out.
void Finish(ReviewOperation& operation, const char* call, ReviewErrorCode error, ReviewTicket ticket = {}) {
  nlohmann::json payload = {{"error", error == ReviewErrorCode::NoError ? nlohmann::json() : ToString(error)}};
  if (ticket) payload["ticket"] = ticket.id;
  Journal::Append(Service, call, "", std::move(payload));
  operation.Complete(error, ticket);
}

// On the main thread: puts the sheet up; the launch completes on the worker once it is closed.
void ShowSheet(std::uint64_t generation, std::shared_ptr<ReviewOperation> operation) {
  const std::string appName = ServiceSettings::Value<std::string>("/review/appName", "Tiny Fixes");
  // The captured shared pointer keeps the operation alive while the sheet is up, even if the app
  // has dropped its own.
  const bool opened = StoreReviewSheets::Open(appName, [generation, operation](int stars) {
    if (!Current(generation)) return;
    // The store keeps the rating; the app is told only that the flow is over.
    Journal::Append(Service, stars > 0 ? "ReviewSubmitted" : "ReviewDeclined", "",
                    stars > 0 ? nlohmann::json{{"stars", stars}} : nlohmann::json::object());
    Application::NotifyFocus(true);
    Worker().Post(0, [generation, operation] {
      if (Current(generation)) Finish(*operation, "ReviewFlowCompleted", ReviewErrorCode::NoError);
    });
  });
  // Another sheet is up, so the callback will not run. The failure goes through the worker to
  // complete there like the other outcomes, and focus is left as it was.
  if (!opened) {
    Worker().Post(0, [generation, operation] {
      if (Current(generation)) Finish(*operation, "LaunchReviewFlowFailed", ReviewErrorCode::SheetAlreadyShown);
    });
    return;
  }
  Journal::Append(Service, "ReviewSheetShown", "", {{"appName", appName}});
  Application::NotifyFocus(false);
}

class StoreReviewModule final : public EngineModule {
 public:
  StoreReviewModule() : EngineModule(73, PhasesOf<StoreReviewModule>()) { toMain_.WakeOnDelivery(*this); }
  void Startup() override { StoreReviewClient::Reset(); }
  void Shutdown() override { StoreReviewClient::Reset(); }
  void PlatformEvents() override {
    // Asleep while nothing waits for the main thread; a delivery wakes it.
    if (!toMain_.HasQueued()) return SleepIfIdle([this] { return !toMain_.HasQueued(); });
    toMain_.Drain();
  }

 private:
  MainThreadQueue& toMain_ = State::Get().toMain;  // looked up once, not behind a guard every frame
};
StoreReviewModule storeReviewModule;

}  // namespace

bool ReviewOperation::isDone() const {
  std::lock_guard lock(mutex_);
  return done_;
}

ReviewErrorCode ReviewOperation::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

ReviewTicket ReviewOperation::ticket() const {
  std::lock_guard lock(mutex_);
  return ticket_;
}

// The first call wins. All three fields change under one lock and then stay fixed, so a caller
// that has seen isDone return true can read error and ticket separately and get a matching pair.
void ReviewOperation::Complete(ReviewErrorCode error, ReviewTicket ticket) {
  std::lock_guard lock(mutex_);
  if (done_) return;
  done_ = true;
  error_ = error;
  ticket_ = error == ReviewErrorCode::NoError ? ticket : ReviewTicket{};
}

std::shared_ptr<ReviewOperation> StoreReviewClient::RequestReviewFlow() {
  auto operation = std::make_shared<ReviewOperation>();
  Journal::Append(Service, "RequestReviewFlow", "");
  // Read here rather than in the task: a Reset during the delay then makes the values differ,
  // while a read inside the task would match whatever run is current.
  const std::uint64_t generation = State::Get().generation;
  Worker().Post(ServiceSettings::Value<double>("/review/requestSeconds", 0.4), [generation, operation] {
    if (!Current(generation)) return;
    ReviewErrorCode error = ServiceSettings::Offline() ? ReviewErrorCode::NetworkError : ErrorSetting("/review/requestError");
    if (error != ReviewErrorCode::NoError) {
      Finish(*operation, "RequestReviewFlowFailed", error);
      return;
    }
    auto& state = State::Get();
    ReviewTicket ticket;
    {
      std::lock_guard lock(state.mutex);
      // Counting from 1 keeps 0 for "no ticket". Reset does not rewind the counter: after ids 1
      // and 2 the next run hands out 3, so an old ticket 2 cannot pass for a new one.
      ticket.id = state.nextTicket++;
      state.open.insert(ticket.id);
    }
    Finish(*operation, "ReviewFlowRequested", ReviewErrorCode::NoError, ticket);
  });
  return operation;
}

std::shared_ptr<ReviewOperation> StoreReviewClient::LaunchReviewFlow(const ReviewTicket& ticket) {
  auto operation = std::make_shared<ReviewOperation>();
  Journal::Append(Service, "LaunchReviewFlow", "", {{"ticket", ticket.id}});
  const std::uint64_t generation = State::Get().generation;
  Worker().Post(ServiceSettings::Value<double>("/review/launchSeconds", 0.3), [generation, operation, ticket] {
    if (!Current(generation)) return;
    auto& state = State::Get();
    bool known;
    {
      std::lock_guard lock(state.mutex);
      // Test and removal are one step under the lock: of two launches with ticket 4, the first
      // erases 1 entry and the second 0, which makes it InvalidTicket. Id 0 is never in the set.
      known = state.open.erase(ticket.id) == 1;  // spent by this launch, whatever follows
    }
    if (!known) {
      Finish(*operation, "LaunchReviewFlowFailed", ReviewErrorCode::InvalidTicket);
      return;
    }
    if (ReviewErrorCode error = ErrorSetting("/review/launchError"); error != ReviewErrorCode::NoError) {
      Finish(*operation, "LaunchReviewFlowFailed", error);
      return;
    }
    if (ServiceSettings::Value<bool>("/review/throttled", false)) {
      // The store decides on its own not to ask again; the app cannot tell the difference.
      Finish(*operation, "ReviewFlowCompleted", ReviewErrorCode::NoError);
      return;
    }
    state.toMain.Deliver([generation, operation] {
      if (Current(generation)) ShowSheet(generation, operation);
    });
  });
  return operation;
}

// The generation moves first, so a task already past the queue fails its next Current check; only
// then are the queues and tickets emptied. Operations dropped this way are not completed: their
// isDone stays false.
void StoreReviewClient::Reset() {
  auto& state = State::Get();
  ++state.generation;
  Worker().Clear();
  state.toMain.Reset();
  std::lock_guard lock(state.mutex);
  state.open.clear();
}

// ErrorSetting matches setting values against these names, so changing one changes what the
// settings accept.
const char* ToString(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::NetworkError: return "NetworkError";
    case ReviewErrorCode::ServiceUnavailable: return "ServiceUnavailable";
    case ReviewErrorCode::InvalidTicket: return "InvalidTicket";
    case ReviewErrorCode::SheetAlreadyShown: return "SheetAlreadyShown";
    case ReviewErrorCode::InternalError: return "InternalError";
  }
  return "InternalError";
}

}  // namespace tf
