#include "platform/storage/wal_checkpointer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace tf {
namespace {

namespace fs = std::filesystem;

// A writer the way the settings store is one: one connection in WAL mode without SQLite's own
// checkpoints, each write a commit made with the writers' mutex held, the log's size handed to the
// checkpointer from the commit hook.
class WalCheckpointerTest : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::path(testing::TempDir()) / (std::string("WalCheckpointerTest_") + info->name() + "_" +
                                           std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ASSERT_EQ(sqlite3_open(File().c_str(), &db_), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db_,
                           "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=0;"
                           "CREATE TABLE t(k TEXT PRIMARY KEY, v)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_prepare_v2(db_, "INSERT INTO t VALUES('k', ?1) ON CONFLICT(k) DO UPDATE SET v = excluded.v",
                                 -1, &upsert_, nullptr),
              SQLITE_OK);
  }
  void TearDown() override {
    checkpointer_.reset();
    sqlite3_finalize(upsert_);
    sqlite3_close(db_);
    fs::remove_all(dir_);
  }
  fs::path File() const { return dir_ / "store.db"; }
  uintmax_t LogBytes() const { return fs::file_size(dir_ / "store.db-wal"); }

  void Start(WalCheckpointerDef def) {
    ASSERT_TRUE(WalCheckpointer::KeepLogFile(db_, def));
    checkpointer_ = std::make_unique<WalCheckpointer>(File(), def, writes_);
    sqlite3_wal_hook(
        db_,
        [](void* self, sqlite3*, const char*, int pages) {
          auto* test = static_cast<WalCheckpointerTest*>(self);
          test->logPages_ = pages;
          test->checkpointer_->LogWritten(pages);
          return SQLITE_OK;
        },
        this);
  }
  // Stores `value` and returns the log's size in pages after the commit.
  int Write(int value) {
    std::lock_guard lock(writes_);
    sqlite3_bind_int(upsert_, 1, value);
    EXPECT_EQ(sqlite3_step(upsert_), SQLITE_DONE);
    sqlite3_reset(upsert_);
    return logPages_;
  }
  int Stored() {
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db_, "SELECT v FROM t WHERE k = 'k'", -1, &select, nullptr);
    int value = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int(select, 0) : -1;
    sqlite3_finalize(select);
    return value;
  }

  fs::path dir_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  std::mutex writes_;
  int logPages_ = 0;
  std::unique_ptr<WalCheckpointer> checkpointer_;
};

// Before the limit, a checkpoint running beside the writes could never catch up with them, and the
// log grew for as long as they went on.
TEST_F(WalCheckpointerTest, WritesThatNeverPauseStillLetTheLogStartOver) {
  Start({.pagesPerCheckpoint = 16, .maxLogPages = 64});
  int startsSeen = 0, previousPages = 0, value = 0;
  for (; startsSeen < 3 && value < 500000; ++value) {
    const int pages = Write(value);
    if (pages < previousPages) ++startsSeen;
    previousPages = pages;
  }
  // Mostly the checkpointer's forced start; a pass that caught up while the writer was off the
  // processor lets the writer's own next commit start the log over instead, which counts as well.
  EXPECT_EQ(startsSeen, 3) << "the log never started over in " << value << " writes";
  EXPECT_EQ(Stored(), value - 1);
}

// Starting the log over syncs its header inside the commit that does it; when the writes pause,
// that commit is the checkpointer's own, and the next game write appends behind it.
TEST_F(WalCheckpointerTest, WhenWritesPauseTheCheckpointerMakesTheCommitThatStartsTheLogOver) {
  Start({.pagesPerCheckpoint = 16, .maxLogPages = 1 << 20});
  int pages = 0;
  for (int value = 1; value <= 20; ++value) pages = Write(value);
  ASSERT_GE(pages, 20);
  // A safety net only: a checkpointer that never starts the log over fails here instead of
  // hanging the run.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (checkpointer_->restarts() == 0 && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
  ASSERT_GT(checkpointer_->restarts(), 0) << "the log was never started over after the writes paused";

  EXPECT_EQ(Write(21), 2) << "one page of the checkpointer's, then this write's";
  EXPECT_EQ(Stored(), 21);
}

// Cutting the log's file back as the log starts over frees its blocks while the writes wait, and
// has every later write grow the file again; a log that stayed within its bound keeps its file.
TEST_F(WalCheckpointerTest, StartingOverKeepsTheFileOfALogWithinItsBound) {
  constexpr int kMaxLogPages = 512;  // 2 MiB of log: more than a fixed cut of a megabyte leaves
  Start({.pagesPerCheckpoint = 16, .maxLogPages = kMaxLogPages});
  const uintmax_t bound = 32 + uintmax_t{kMaxLogPages} * (4096 + 24);
  int value = 0, previousPages = 0;
  bool reachedBound = false, startedOverSince = false;
  for (; !startedOverSince && value < 500000; ++value) {
    const int pages = Write(value);
    startedOverSince = reachedBound && pages < previousPages;
    reachedBound = reachedBound || pages >= kMaxLogPages;
    previousPages = pages;
  }
  ASSERT_TRUE(startedOverSince) << "the log never started over after reaching its bound";
  EXPECT_GE(LogBytes(), bound);
  EXPECT_EQ(Stored(), value - 1);
}

}  // namespace
}  // namespace tf
