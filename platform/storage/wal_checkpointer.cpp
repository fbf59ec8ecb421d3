#include "platform/storage/wal_checkpointer.h"

#include <sqlite3.h>

#include <chrono>

#include "platform/engine/debug.h"

namespace tf {
namespace {

constexpr std::chrono::milliseconds kCatchUpPause{50};

}  // namespace

WalCheckpointer::WalCheckpointer(std::filesystem::path file, int pagesPerCheckpoint)
    : file_(std::move(file)), schedule_(pagesPerCheckpoint) {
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

void WalCheckpointer::LogWritten(int pages) {
  if (schedule_.LogWritten(pages)) Request();
}

void WalCheckpointer::Request() {
  {
    std::lock_guard lock(mutex_);
    requested_ = true;
  }
  wake_.notify_one();
}

int WalCheckpointer::completed() const {
  std::lock_guard lock(mutex_);
  return completed_;
}

void WalCheckpointer::Loop() {
  sqlite3* db = nullptr;
  // Whether the last checkpoint left pages behind: commits added them while it ran, or another
  // checkpoint held the log. The log can start again from its beginning only once every page is
  // in the main file, so a further pass follows after a pause even if no one asks for it; the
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
    if (!db && sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      db = nullptr;
    }
    // Passive: never waits for the game's writes, and copies only what no reader still needs.
    int logPages = 0, copiedPages = 0;
    int rc = db ? sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logPages, &copiedPages)
                : SQLITE_CANTOPEN;
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
      Debug::LogWarning("PlayerPrefs: background checkpoint of '" + file_.string() + "' failed: " +
                        (db ? sqlite3_errmsg(db) : "cannot open"));
    behind = rc == SQLITE_BUSY || (rc == SQLITE_OK && copiedPages < logPages);
    lock.lock();
    ++completed_;
  }
  lock.unlock();
  sqlite3_close(db);
}

}  // namespace tf
