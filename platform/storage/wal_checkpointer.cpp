#include "platform/storage/wal_checkpointer.h"

#include <sqlite3.h>

#include "platform/engine/debug.h"

namespace tf {

WalCheckpointer::WalCheckpointer(std::filesystem::path file) : file_(std::move(file)) {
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
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || requested_; });
    if (stop_) break;
    requested_ = false;
    lock.unlock();
    if (!db && sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      db = nullptr;
    }
    // Passive: never waits for the game's writes, and copies only what no reader still needs.
    int rc = db ? sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr) : SQLITE_CANTOPEN;
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
      Debug::LogWarning("PlayerPrefs: background checkpoint of '" + file_.string() + "' failed: " +
                        (db ? sqlite3_errmsg(db) : "cannot open"));
    lock.lock();
    ++completed_;
  }
  lock.unlock();
  sqlite3_close(db);
}

}  // namespace tf
