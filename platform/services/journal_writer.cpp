/*
 * Moves journal rows from the calling threads to SQLite on one background thread. Queue appends a
 * row under `mutex_` and wakes Loop, which swaps out all that is waiting and writes it with the
 * lock released, then raises `writtenCount_` for Flush to compare with `handedOver_`. Stop lets
 * the loop empty the queue before joining it.
 */
#include "platform/services/journal_writer.h"

#include <sqlite3.h>

#include "platform/engine/debug.h"

namespace tf {

void JournalWriter::Start(sqlite3* db, sqlite3_stmt* insert, std::string run) {
  // Assigning to a std::thread that is still joinable ends the program, so an earlier run is
  // joined first.
  Stop();
  std::lock_guard lock(mutex_);
  db_ = db;
  insert_ = insert;
  run_ = std::move(run);
  stop_ = false;
  running_ = true;
  thread_ = std::thread([this] { Loop(); });
}

void JournalWriter::Queue(Row row) {
  {
    std::lock_guard lock(mutex_);
    if (!running_) return;
    queued_.push_back(std::move(row));
    ++handedOver_;
  }
  wake_.notify_one();
}

void JournalWriter::Flush() {
  std::unique_lock lock(mutex_);
  // Fixed at entry, so rows queued during the wait do not prolong it: with 7 handed over, it
  // returns at 7 even if 9 are by then.
  const std::uint64_t target = handedOver_;
  written_.wait(lock, [&] { return writtenCount_ >= target || !running_; });
}

void JournalWriter::Stop() {
  {
    std::lock_guard lock(mutex_);
    if (!running_) return;
    stop_ = true;
  }
  wake_.notify_one();
  // Joined without the lock, which Loop needs to finish.
  thread_.join();
  std::lock_guard lock(mutex_);
  running_ = false;
  db_ = nullptr;
  insert_ = nullptr;
  written_.notify_all();
}

void JournalWriter::Loop() {
  std::vector<Row> batch;
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stop_ || !queued_.empty(); });
      if (queued_.empty()) return;  // stopping, and everything is written
      batch.swap(queued_);
    }
    Write(batch);
    {
      std::lock_guard lock(mutex_);
      // Rows whose insert failed count too, so Flush cannot wait forever on an error.
      writtenCount_ += batch.size();
    }
    written_.notify_all();
    batch.clear();
  }
}

void JournalWriter::Write(const std::vector<Row>& batch) {
  // Rows that arrived together go in one transaction: one log append and one sync instead of one
  // per row, with the same rows in the same order.
  const bool together = batch.size() > 1 && sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
  for (const Row& row : batch) {
    const JournalEntry& e = *row;
    const std::string json = e.payload.dump();
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so `json` and the row must
    // outlive the step.
    sqlite3_bind_text(insert_, 1, run_.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_int64(insert_, 2, e.sequence);
    sqlite3_bind_double(insert_, 3, e.virtualTime);
    sqlite3_bind_text(insert_, 4, e.wallTime.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert_, 5, e.service.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert_, 6, e.call.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert_, 7, e.name.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(insert_, 8, json.c_str(), -1, SQLITE_STATIC);
    if (sqlite3_step(insert_) != SQLITE_DONE)
      Debug::LogError(std::string("Journal: a row could not be written: ") + sqlite3_errmsg(db_));
    sqlite3_reset(insert_);
    sqlite3_clear_bindings(insert_);
  }
  if (together && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Debug::LogError(std::string("Journal: rows could not be written: ") + sqlite3_errmsg(db_));
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

}  // namespace tf
