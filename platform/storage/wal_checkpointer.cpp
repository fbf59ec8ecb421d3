#include "platform/storage/wal_checkpointer.h"

#include <sqlite3.h>

#include <chrono>
#include <string>

#include "platform/engine/debug.h"
#include "platform/storage/thread_priority.h"

namespace tf {
namespace {

constexpr std::chrono::milliseconds kCatchUpPause{50};

bool Execute(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

WalCheckpointer::WalCheckpointer(std::filesystem::path file, WalCheckpointerDef def, std::mutex& writes)
    : file_(std::move(file)), def_(def), writes_(writes), schedule_(def.pagesPerCheckpoint) {
  thread_ = std::thread([this] { Loop(); });
}

WalCheckpointer::~WalCheckpointer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

bool WalCheckpointer::KeepLogFile(sqlite3* db, const WalCheckpointerDef& def) {
  sqlite3_stmt* statement = nullptr;
  const bool known = sqlite3_prepare_v2(db, "PRAGMA page_size", -1, &statement, nullptr) == SQLITE_OK &&
                     sqlite3_step(statement) == SQLITE_ROW;
  const long long pageSize = known ? sqlite3_column_int64(statement, 0) : 0;
  sqlite3_finalize(statement);
  if (!known) return false;
  constexpr long long kLogHeaderBytes = 32, kFrameHeaderBytes = 24;
  const long long kept = kLogHeaderBytes + 2LL * def.maxLogPages * (pageSize + kFrameHeaderBytes);
  return Execute(db, "PRAGMA journal_size_limit=" + std::to_string(kept));
}

void WalCheckpointer::LogWritten(int pages) {
  commits_.fetch_add(1, std::memory_order_relaxed);
  if (!schedule_.LogWritten(pages)) return;
  {
    std::lock_guard lock(mutex_);
    requested_ = true;
  }
  wake_.notify_one();
}

int WalCheckpointer::restarts() const {
  std::lock_guard lock(mutex_);
  return restarts_;
}

std::unique_lock<std::mutex> WalCheckpointer::HoldPasses() { return std::unique_lock(passes_); }

void WalCheckpointer::Loop() {
  RunAs(kBackgroundPolicy);
  // Whether the last pass left pages behind: commits added them while it ran, or another
  // checkpoint held the log. A further pass follows after a pause even if no one asks for it; the
  // pause keeps passes from running back to back while writes go on.
  bool behind = false;
  std::unique_lock lock(mutex_);
  for (;;) {
    auto asked = [&] { return stop_ || requested_; };
    if (behind)
      wake_.wait_for(lock, kCatchUpPause, asked);
    else
      wake_.wait(lock, asked);
    if (stop_) break;
    requested_ = false;
    lock.unlock();
    {
      std::lock_guard passing(passes_);
      behind = Pass();
    }
    lock.lock();
  }
  lock.unlock();
  sqlite3_finalize(readVersion_);
  sqlite3_close(db_);
}

bool WalCheckpointer::Connect() {
  if (db_) return true;
  if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
      // Its one kind of commit starts the log over; it must leave the log's file as the store's
      // own writes do.
      Execute(db_, "PRAGMA synchronous=NORMAL") && Execute(db_, "PRAGMA wal_autocheckpoint=0") &&
      KeepLogFile(db_, def_) &&
      sqlite3_prepare_v3(db_, "PRAGMA user_version", -1, SQLITE_PREPARE_PERSISTENT, &readVersion_, nullptr) ==
          SQLITE_OK) {
    sqlite3_wal_hook(
        db_,
        [](void* pages, sqlite3*, const char*, int logPages) {
          *static_cast<int*>(pages) = logPages;
          return SQLITE_OK;
        },
        &ownCommitPages_);
    return true;
  }
  sqlite3_finalize(readVersion_);
  readVersion_ = nullptr;
  sqlite3_close(db_);
  db_ = nullptr;
  return false;
}

bool WalCheckpointer::Pass() {
  const long long commitsBeforePass = commits_.load(std::memory_order_relaxed);
  // Passive: never waits for the game's writes, and copies only what no reader still needs.
  int logPages = 0, copiedPages = 0;
  int rc = Connect() ? sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copiedPages)
                     : SQLITE_CANTOPEN;
  if (rc != SQLITE_OK && rc != SQLITE_BUSY)
    Debug::LogWarning("PlayerPrefs: background checkpoint of '" + file_.string() + "' failed: " +
                      (db_ ? sqlite3_errmsg(db_) : "cannot open"));
  if (rc != SQLITE_OK) return rc == SQLITE_BUSY;
  // The log's size is taken as the pass starts: a pass that copied all of it may still have been
  // overtaken by the writes.
  const bool caughtUp = copiedPages == logPages;
  // A log of one page is what starting over leaves: nothing to gain from starting again.
  if (logPages <= 1) return !caughtUp;
  if (caughtUp && StartOver(false, commitsBeforePass)) return false;
  if (logPages >= def_.maxLogPages) return !StartOver(true, commitsBeforePass);
  return true;
}

bool WalCheckpointer::StartOver(bool force, long long commitsBeforePass) {
  // Unforced, only a log that nothing was added to since the pass copied it all: anything more
  // would be copied, and synced, while the writes wait. Looked at before taking their lock as
  // well, so that writes going on are not held up only to find that out.
  auto overtaken = [&] { return !force && commits_.load(std::memory_order_relaxed) != commitsBeforePass; };
  if (overtaken()) return false;
  std::unique_lock writes(writes_);
  const UrgentScope urgent;
  if (overtaken()) return false;
  if (force) {
    int logPages = 0, copiedPages = 0;
    if (sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copiedPages) != SQLITE_OK ||
        copiedPages < logPages) {
      return false;
    }
  }
  // With every page in the main file, SQLite writes the next commit at the log's beginning. This
  // commit of one unchanged page is that one, so that its header sync falls here rather than in
  // a game write. user_version is not otherwise used by the store.
  const bool known = sqlite3_step(readVersion_) == SQLITE_ROW;
  const int version = known ? sqlite3_column_int(readVersion_, 0) : 0;
  sqlite3_reset(readVersion_);
  if (!known) return false;
  ownCommitPages_ = 0;
  if (!Execute(db_, "PRAGMA user_version=" + std::to_string(version)) || ownCommitPages_ != 1) return false;
  {
    // Counted before the writes go on, so that a writer who sees the log started over also sees
    // it counted.
    std::lock_guard lock(mutex_);
    ++restarts_;
  }
  writes.unlock();
  return true;
}

}  // namespace tf
