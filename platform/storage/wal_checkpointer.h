#pragma once
// Moves a database's write-ahead log into its main file on a thread of its own. Left to SQLite,
// the checkpoint runs inside whichever write crosses the log's size limit, and that write then
// stalls the game's frame for milliseconds.

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace tf {

class WalCheckpointer {
 public:
  /// Starts the thread for `file` (a database in WAL mode). Any thread.
  explicit WalCheckpointer(std::filesystem::path file);
  /// Finishes a checkpoint under way, then stops the thread.
  ~WalCheckpointer();
  WalCheckpointer(const WalCheckpointer&) = delete;
  WalCheckpointer& operator=(const WalCheckpointer&) = delete;

  /// Asks for a checkpoint soon; returns at once. Any thread.
  void Request();
  /// Checkpoints completed so far (diagnostics and tests). Any thread.
  int completed() const;

 private:
  void Loop();

  std::filesystem::path file_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool requested_ = false;
  bool stop_ = false;
  int completed_ = 0;
  std::thread thread_;
};

}  // namespace tf
