/*
 * Counts changes through three stages under one mutex. A push raises pushed_, Take copies that to
 * taken_, and Written copies taken_ to done_. A saver sleeps until done_ reaches the pushed_ it
 * saw on entry, so later pushes don't prolong its wait.
 */
#include "platform/storage/prefs_change_queue.h"

namespace tf {

void PrefsChangeQueue::WakeWriterLocked(std::unique_lock<std::mutex>& lock) {
  // A writer that is busy takes the new changes with its next batch; only an idle one needs the
  // wake-up, and the caller pays for the system call only then.
  const bool wake = std::exchange(writerWaiting_, false);
  lock.unlock();
  if (wake) arrived_.notify_one();
}

void PrefsChangeQueue::Push(PrefsChange change) {
  std::unique_lock lock(mutex_);
  pending_.push_back(std::move(change));
  ++pushed_;
  WakeWriterLocked(lock);
}

void PrefsChangeQueue::PushGroup(std::initializer_list<std::pair<std::string, int>> values) {
  if (values.size() == 0) return;
  // One lock spans the loop, so Take cannot swap out half a group. Three values are queued with
  // sizes 3, 0, 0.
  std::unique_lock lock(mutex_);
  bool first = true;
  for (const auto& [key, value] : values) {
    const int groupSize = first ? static_cast<int>(values.size()) : 0;
    pending_.push_back({PrefsChange::Op::kUpsert, groupSize, key, value});
    first = false;
  }
  pushed_ += values.size();
  WakeWriterLocked(lock);
}

bool PrefsChangeQueue::Take(std::vector<PrefsChange>& batch) {
  batch.clear();
  std::unique_lock lock(mutex_);
  while (pending_.empty() && !stopped_) {
    // Set again on each turn, because a pusher clears it before notifying.
    writerWaiting_ = true;
    arrived_.wait(lock);
  }
  writerWaiting_ = false;
  if (pending_.empty()) return false;
  batch.swap(pending_);
  taken_ = pushed_;
  return true;
}

void PrefsChangeQueue::Written() {
  std::unique_lock lock(mutex_);
  // Changes may have arrived during the write: with 5 taken and 2 pushed since, done_ becomes 5
  // and a saver waiting for 7 sleeps on.
  done_ = taken_;
  const bool anyone = savers_ > 0;
  lock.unlock();
  if (anyone) written_.notify_all();
}

void PrefsChangeQueue::WaitForWritten() {
  std::unique_lock lock(mutex_);
  const uint64_t target = pushed_;
  ++savers_;
  written_.wait(lock, [&] { return done_ >= target; });
  --savers_;
}

void PrefsChangeQueue::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
  }
  arrived_.notify_one();
  written_.notify_all();
}

}  // namespace tf
