#include "platform/services/service_clock.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <utility>

#include "platform/engine/debug.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace tf {
namespace {

constexpr double kClosed = -1e300;
constexpr double kNever = std::numeric_limits<double>::infinity();

std::atomic<double> clockNow{0};
// Window runs: queued work due by this time runs as soon as its worker is free. Headless runs
// keep it closed and release one worker at a time at each frame end instead.
std::atomic<double> openUntil{kClosed};
// Never later than the earliest due time of any queued task (stale-early once that task has
// run, until the next frame end that releases something puts it right): a frame end before
// it has nothing to release, so it touches no worker and takes no lock.
std::atomic<double> earliestDue{kNever};

void LowerEarliestDue(double due) {
  double seen = earliestDue.load();
  while (due < seen && !earliestDue.compare_exchange_weak(seen, due)) {
  }
}

std::mutex& WorkersMutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<ServiceWorker*>& Workers() {
  static std::vector<ServiceWorker*> workers;
  return workers;
}

// Publishes the frame's end to the stand-ins, after everything else of the frame.
class ServiceClockModule final : public EngineModule {
 public:
  ServiceClockModule() : EngineModule(1000, PhasesOf<ServiceClockModule>()) {}
  void Startup() override { ServiceClock::Reset(); }
  void EndOfFrame() override { ServiceClock::Advance(Time::unscaledTime(), Engine::IsHeadless()); }
};
ServiceClockModule module;

}  // namespace

ServiceWorker::ServiceWorker(std::string name) : name_(std::move(name)) {
  thread_ = std::thread([this] { Loop(); });
  std::lock_guard lock(WorkersMutex());
  Workers().push_back(this);
}

ServiceWorker::~ServiceWorker() {
  {
    std::lock_guard lock(WorkersMutex());
    auto& all = Workers();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
  }
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

// Waking a worker costs a kernel round trip, and most frames have nothing due: a worker is
// woken only when its earliest task is released, never merely because the clock moved.
bool ServiceWorker::HasReleasedWork() const {
  return !queue_.empty() && queue_.top().due <= std::max(releasedUntil_, openUntil.load());
}

void ServiceWorker::Post(double delaySeconds, std::function<void()> task) {
  bool runnable;
  {
    std::lock_guard lock(mutex_);
    const double due = clockNow.load() + std::max(0.0, delaySeconds);
    queue_.push({due, nextOrder_++, std::move(task)});
    // Lowered before the release is read: a frame end that misses this bound has already
    // published its release, which the read below then sees (both sequentially consistent).
    LowerEarliestDue(due);
    runnable = HasReleasedWork();
  }
  if (runnable) wake_.notify_one();
}

void ServiceWorker::Clear() {
  std::lock_guard lock(mutex_);
  queue_ = {};
  idle_.notify_all();
}

size_t ServiceWorker::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

void ServiceWorker::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || HasReleasedWork(); });
    if (stop_) return;
    Task task = queue_.top();
    queue_.pop();
    running_ = true;
    lock.unlock();
    try {
      task.run();
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
    lock.lock();
    running_ = false;
    ranSinceCheck_ = true;
    idle_.notify_all();
  }
}

double ServiceWorker::Release(double until) {
  bool runnable;
  double earliest;
  {
    std::lock_guard lock(mutex_);
    releasedUntil_ = until;
    runnable = HasReleasedWork();
    earliest = queue_.empty() ? kNever : queue_.top().due;
  }
  if (runnable) wake_.notify_one();
  return earliest;
}

bool ServiceWorker::RunReleased(double until) {
  std::unique_lock lock(mutex_);
  releasedUntil_ = until;
  if (HasReleasedWork()) wake_.notify_one();
  idle_.wait(lock, [&] { return !running_ && !HasReleasedWork(); });
  return std::exchange(ranSinceCheck_, false);
}

double ServiceClock::Now() { return clockNow.load(); }

void ServiceClock::Advance(double now, bool waitForDue) {
  clockNow.store(now);
  // Only this thread writes it; headless runs keep it closed, and a store that changes nothing
  // need not pay for its fence.
  if (const double open = waitForDue ? kClosed : now; openUntil.load(std::memory_order_relaxed) != open)
    openUntil.store(open);
  if (earliestDue.load() > now) return;
  ReleaseDue(now, waitForDue);
}

// Apart from Advance, so that the frame ends with nothing due (most) pay the publishing and one
// test without saving the registers this needs.
[[gnu::noinline]] void ServiceClock::ReleaseDue(double now, bool waitForDue) {
  std::lock_guard lock(WorkersMutex());
  const auto& workers = Workers();
  if (waitForDue) {
    // One worker at a time, in creation order, until a whole pass runs nothing: work that one
    // service hands another within the same frame is delivered in the same frame, in a fixed
    // order.
    bool ranAny = true;
    while (ranAny) {
      ranAny = false;
      for (ServiceWorker* w : workers) ranAny = w->RunReleased(now) || ranAny;
    }
  }
  // Work posted while the next frame runs waits for that frame's end, not for a free thread
  // (in window runs the open time lets it go earlier). The bound is then taken again from what
  // is queued, cleared first: a post that lands after its worker was read lowers it afresh
  // instead of being lost.
  earliestDue.store(kNever);
  double earliest = kNever;
  for (ServiceWorker* w : workers) earliest = std::min(earliest, w->Release(kClosed));
  LowerEarliestDue(earliest);
}

void ServiceClock::Reset() {
  clockNow.store(0);
  openUntil.store(kClosed);
  earliestDue.store(kNever);
  std::lock_guard lock(WorkersMutex());
  for (ServiceWorker* w : Workers()) {
    w->Clear();
    w->Release(kClosed);
  }
}

}  // namespace tf
