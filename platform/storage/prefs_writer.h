#pragma once
// Writes the settings changes into the store's SQLite file on a thread of its own, in the order
// they were made, so that the code that makes a change never waits for SQLite, the log or a sync.
// Changes that arrive while a write is under way go into the file together, in one transaction;
// a group of changes is always in one. The log is moved into the file beside the writes (see
// WalCheckpointer).

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/prefs_change_queue.h"
#include "platform/storage/sqlite_handles.h"
#include "platform/storage/wal_checkpointer.h"

namespace tf {

class PrefsWriter {
 public:
  /// Takes over `db`, an open settings file in WAL mode with its prefs table, and starts writing
  /// what is pushed to queue(). Null, with the reason in `error`, when its statements cannot be
  /// prepared.
  static std::unique_ptr<PrefsWriter> Start(Database db, std::filesystem::path file,
                                            const WalCheckpointerDef& checkpoints, std::string& error);
  /// Writes what is left in the queue, stops the threads, moves the log into the file and closes
  /// it. Callers must have stopped pushing.
  ~PrefsWriter();
  PrefsWriter(const PrefsWriter&) = delete;
  PrefsWriter& operator=(const PrefsWriter&) = delete;

  /// Where callers put their changes. Any thread.
  PrefsChangeQueue& queue() { return queue_; }
  /// Returns once every change pushed before the call is in the file, with the log moved into the
  /// main file and synced. Any thread but the writer's; one at a time. A failure is logged.
  void Save();

 private:
  struct Statements {
    Statement upsert, erase, eraseAll, begin, commit, savepoint, release, rollbackTo;
  };
  PrefsWriter(Database db, std::filesystem::path file, const WalCheckpointerDef& checkpoints, Statements statements);

  void Loop();
  void WriteBatch(const std::vector<PrefsChange>& batch);
  // Writes the `size` changes from `first` all or none; `inTransaction` tells whether the batch's
  // transaction is open around them.
  void WriteGroup(const PrefsChange* first, size_t size, bool inTransaction);
  // Steps the statement that makes `change`; false when it failed (reported).
  bool Apply(const PrefsChange& change, bool inGroup);
  bool Run(sqlite3_stmt* statement);
  void ReportFailure(const std::string& what);
  void CheckpointLocked();

  std::filesystem::path file_;
  // Held across each transaction of the writer thread, by the checkpointer while it starts the
  // log over, and by Save's checkpoint: never by the code that makes the changes.
  std::mutex writes_;
  Database db_;
  Statements statements_;
  std::unique_ptr<WalCheckpointer> checkpointer_;
  // A full disk fails every write alike: the first failure is reported, the others are not.
  bool failureReported_ = false;
  PrefsChangeQueue queue_;
  std::thread thread_;
};

}  // namespace tf
