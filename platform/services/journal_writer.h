#pragma once
// JournalWriter: the journal's own thread, which writes the rows it is handed into the journal
// file in the order they were handed over. Recording a call therefore never waits for SQLite on
// the caller's thread (a frame, a service callback); the file catches up within moments, and
// Flush waits until it has.
//
// The writer uses the database handle and insert statement it is started with from its thread
// only; their owner may touch them again once Stop has returned.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/journal.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tf {

class JournalWriter {
 public:
  using Row = std::shared_ptr<const JournalEntry>;

  JournalWriter() = default;
  /// Writes what is queued, then ends the thread.
  ~JournalWriter() { Stop(); }
  JournalWriter(const JournalWriter&) = delete;
  JournalWriter& operator=(const JournalWriter&) = delete;

  /// Starts the thread writing rows with `insert` (a prepared statement on `db` taking run, run
  /// sequence, virtual time, wall time, service, call, name and payload text), tagged `run`.
  void Start(sqlite3* db, sqlite3_stmt* insert, std::string run);
  /// Hands `row` over to be written after every row handed over before it. Any thread; rows
  /// handed over while the writer is not running are dropped.
  void Queue(Row row);
  /// Returns once every row handed over before the call is in the file. Any thread but the
  /// writer's own.
  void Flush();
  /// Writes what is queued, then ends the thread. Any thread but the writer's own.
  void Stop();

 private:
  void Loop();
  void Write(const std::vector<Row>& batch);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable written_;
  std::vector<Row> queued_;
  std::uint64_t handedOver_ = 0;
  std::uint64_t writtenCount_ = 0;
  bool running_ = false;
  bool stop_ = false;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  std::string run_;
  std::thread thread_;
};

}  // namespace tf
