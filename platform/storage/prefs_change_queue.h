#pragma once
// The settings changes on their way from the callers to the store's writer thread, in the order
// they were made. A caller holds the lock only to append; the writer takes everything that has
// arrived at once, so that it never holds the lock while it writes, and says when it has written
// it, which is what a save waits for.

#include <condition_variable>
#include <cstdint>
#include <initializer_list>
#include <mutex>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace tf {

// The variant index is what the file's `kind` column stores, so the order of the alternatives is
// part of the file format: append new kinds, never reorder.
using PrefsValue = std::variant<int, float, std::string>;

struct PrefsChange {
  enum class Op : uint8_t { kUpsert, kErase, kEraseAll };
  Op op = Op::kUpsert;
  /// On the first change of a group: how many changes, this one included, must reach the file
  /// together or not at all. 1 for a change on its own; 0 on the others of a group.
  int groupSize = 1;
  std::string key;
  PrefsValue value;
};

class PrefsChangeQueue {
 public:
  /// Appends one change. Any thread; wakes the writer only when it is waiting.
  void Push(PrefsChange change);
  /// Appends the upserts of `values` as one group. Any thread.
  void PushGroup(std::initializer_list<std::pair<std::string, int>> values);

  /// Writer: waits until changes have arrived or the queue stops, and swaps them all into `batch`
  /// (emptied first, its storage reused for the next arrivals). Groups are never split. False once
  /// the queue has stopped and nothing is left.
  bool Take(std::vector<PrefsChange>& batch);
  /// Writer: every change taken so far has been written (or its write failed and was reported).
  void Written();
  /// Returns once every change pushed before the call has been written. Any thread but the
  /// writer's, while a writer is taking changes.
  void WaitForWritten();
  /// Lets Take return what is left and then false.
  void Stop();

 private:
  void WakeWriterLocked(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::condition_variable written_;
  std::vector<PrefsChange> pending_;
  uint64_t pushed_ = 0;   // changes ever pushed
  uint64_t taken_ = 0;    // of those, handed to the writer
  uint64_t done_ = 0;     // of those, written
  bool writerWaiting_ = false;
  int savers_ = 0;        // callers in WaitForWritten
  bool stopped_ = false;
};

}  // namespace tf
