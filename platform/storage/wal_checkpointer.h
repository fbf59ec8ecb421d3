#pragma once
// Moves a database's write-ahead log into its main file on a thread of its own. Left to SQLite,
// the checkpoint runs inside whichever write crosses the log's size limit, and that write then
// stalls the game's frame for milliseconds. A checkpoint that leaves pages behind (commits added
// them while it ran) is followed by another after a short pause even if no one asks, since the
// log starts again from its beginning only once every page is in the main file.

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "platform/storage/checkpoint_schedule.h"

namespace tf {

class WalCheckpointer {
 public:
  /// Starts the thread for `file` (a database in WAL mode). It checkpoints each time the log has
  /// grown by `pagesPerCheckpoint` pages since it last asked itself to. Any thread.
  WalCheckpointer(std::filesystem::path file, int pagesPerCheckpoint);
  /// Finishes a checkpoint under way, then stops the thread.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  /// Takes the log's size in pages after a commit and asks for a checkpoint when the log has grown
  /// enough (see CheckpointSchedule); returns at once. Called from the database's commit hook,
  /// which the connection calls one commit at a time.
  void LogWritten(int pages);
  /// Checkpoints completed so far (diagnostics and tests). Any thread.
  int completed() const;

 private:
  // Asks for a checkpoint soon; returns at once.
  void Request();
  void Loop();

  std::filesystem::path file_;
  CheckpointSchedule schedule_;  // touched by LogWritten only
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false;
  bool stop_ = false;
  int completed_ = 0;
  std::thread thread_;
};

}  // namespace tf
