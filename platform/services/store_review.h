#pragma once
// Stand-in for the store's in-app review service. An app first requests a review flow; the store
// answers with a ticket when it is willing to ask the person, and the app then launches the flow
// with that ticket, which puts the store's own review sheet over the app (store_review_sheet.h).
// The launch completes once the sheet is gone. The app never learns what the person chose (how
// many stars, or whether they wrote a review at all): only whether an error occurred, as with the
// real store. A ticket is good for one launch within this engine run.
//
// While the sheet is up the app has lost focus, as when the store's screen covers it on a phone.
// Answers come after a latency, on the stand-in's worker thread. Every request and answer goes to
// the journal (service "InAppReview").
//
// Settings (content/services.json, section "review"):
//   /review/requestSeconds  latency of a review-flow request (default 0.4)
//   /review/launchSeconds   latency between a launch and the sheet on screen (default 0.3)
//   /review/requestError    an error name (see ToString below): every request fails with it
//                           (default "": none)
//   /review/launchError     an error name: every launch with a good ticket fails with it
//   /review/throttled       the store has asked this person recently: launches complete without
//                           showing a sheet, as the real store's quota does (default false)
//   /review/appName         the name the sheet shows (default "Tiny Fixes")
//   /network/offline        requests fail as without a network
// and /review/sheet/... of the sheet model.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace tf {

enum class ReviewErrorCode {
  NoError = 0,
  NetworkError = 1,
  ServiceUnavailable = 2,
  InvalidTicket = 3,     // not from a request of this run, or launched already
  SheetAlreadyShown = 4,
  InternalError = 5,
};

/// The store's permission to show its sheet once; obtained from a successful request.
struct ReviewTicket {
  std::uint64_t id = 0;  // 0: no ticket
  explicit operator bool() const { return id != 0; }
};

/// One asynchronous answer of the service. It completes once, on the service's worker thread;
/// any thread may read it.
class ReviewOperation {
 public:
  bool isDone() const;
  /// NoError until done, and after a successful completion.
  ReviewErrorCode error() const;
  /// The ticket of a successful request; empty for launches and failures.
  ReviewTicket ticket() const;

  /// Completes the operation (the stand-in's worker does this; later calls are ignored).
  void Complete(ReviewErrorCode error, ReviewTicket ticket = {});

 private:
  mutable std::mutex mutex_;
  bool done_ = false;
  ReviewErrorCode error_ = ReviewErrorCode::NoError;
  ReviewTicket ticket_;
};

/// A client of the review service; cheap, one per review attempt is usual.
class StoreReviewClient {
 public:
  static constexpr const char* kService = "InAppReview";

  /// Asks whether the store will ask the person for a review; completes after
  /// /review/requestSeconds with a ticket, or with NetworkError offline or /review/requestError.
  /// Any thread.
  std::shared_ptr<ReviewOperation> RequestReviewFlow();
  /// Shows the store's review sheet and completes once the person closed it, whatever they chose
  /// (at once without a sheet when throttled). Errors: InvalidTicket for an unknown or used
  /// ticket, SheetAlreadyShown, /review/launchError. Any thread.
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewTicket& ticket);

  /// Back to a fresh start: no tickets, no pending answers, no sheet (the engine does this at
  /// every start). Main thread.
  static void Reset();
};

/// "NoError", "NetworkError", ... as the settings name them.
const char* ToString(ReviewErrorCode code);

}  // namespace tf
