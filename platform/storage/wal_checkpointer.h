#pragma once
// Moves a database's write-ahead log into its main file on a thread of its own, and starts the log
// over from its beginning once every page is in the main file. Left to SQLite, the checkpoint runs
// inside whichever write crosses the log's size limit, and the write that then starts the log over
// syncs its header: either holds the writes up for milliseconds. Here the copying happens
// while the writes go on; only starting over needs the writes held off, and then for one small
// commit while they pause on their own, or, when they never pause and the log has reached its
// limit, for the last few pages as well.

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/storage/checkpoint_schedule.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tf {

struct WalCheckpointerDef {
  /// Pages the log grows by between two asked-for checkpoints.
  int pagesPerCheckpoint = 256;
  /// A log this long (pages) is started over even while writes go on, holding them off for the
  /// last pages' copy: the bound on the log's size under writes that never pause.
  int maxLogPages = 4096;
};

class WalCheckpointer {
 public:
  /// Starts the thread for `file` (a database in WAL mode). `writes` is the mutex every writer to
  /// the file holds across each write; it must outlive the checkpointer. Any thread.
  WalCheckpointer(std::filesystem::path file, WalCheckpointerDef def, std::mutex& writes);
  /// Finishes a checkpoint under way, then stops the thread. Must not be called with `writes` held:
  /// the thread may be waiting for it.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  /// Takes the log's size in pages after a commit and asks for a checkpoint when the log has grown
  /// enough (see CheckpointSchedule); returns at once. Called from the database's commit hook,
  /// with `writes` held.
  void LogWritten(int pages);
  /// Times the log has been started over from its beginning (diagnostics and tests). Any thread.
  int restarts() const;
  /// Keeps the thread from starting a pass while the returned lock is held, and waits for one under
  /// way to end: SQLite refuses a second checkpoint while one runs, without waiting for it, so a
  /// checkpoint of the writer's own (an explicit save) takes this first. Take it before `writes`.
  std::unique_lock<std::mutex> HoldPasses();

  /// Sets the size `db`'s log file is cut back to when the log starts over: twice the bound of
  /// `def`, so that a log kept within its bound keeps its file. Its writes then go to blocks the
  /// file has, in the page cache, and starting over never frees and regrows megabytes while the
  /// writes wait. Every connection that writes to the database needs it. False on an SQLite error.
  static bool KeepLogFile(sqlite3* db, const WalCheckpointerDef& def);

 private:
  void Loop();
  // One pass over the log; true when it left pages behind.
  bool Pass();
  // Holds the writes off and starts the log over; `force` also copies pages written since the last
  // pass. False when the log could not start over (a write came in between, or an error).
  bool StartOver(bool force, long long commitsBeforePass);
  bool Connect();

  std::filesystem::path file_;
  WalCheckpointerDef def_;
  std::mutex& writes_;
  CheckpointSchedule schedule_;  // touched by LogWritten only
  std::atomic<long long> commits_{0};
  sqlite3* db_ = nullptr;  // the thread's own connection, opened on its first pass
  sqlite3_stmt* readVersion_ = nullptr;  // PRAGMA user_version, prepared with the connection
  int ownCommitPages_ = 0;  // the log's size after the thread's own last commit
  std::mutex passes_;  // held across each pass
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false;
  bool stop_ = false;
  int restarts_ = 0;
  std::thread thread_;
};

}  // namespace tf
