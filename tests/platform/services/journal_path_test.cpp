// A write-ahead log beside the journal is replayed only when it belongs to it: a crash's log keeps
// its rows, any other log is kept aside byte for byte instead of overwriting rows.

#include "platform/services/journal_path.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/services/journal.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

fs::path WithSuffix(const fs::path& file, const char* suffix) {
  fs::path out = file;
  out += suffix;
  return out;
}

class JournalPathTest : public testing::EngineTest {
 protected:
  void TearDown() override {
    Journal::Close();
    EngineTest::TearDown();
  }
  // A finished run of the journal at `at` that recorded `names`.
  static void Run(const fs::path& at, const std::vector<std::string>& names) {
    ASSERT_TRUE(Journal::Open(at));
    for (const std::string& name : names) Journal::Append("AdMob", "Show", name);
    Journal::Close();
  }
  // The files a run of the journal at `at` leaves when the process dies after recording `names`:
  // the rows are in its log, not yet in the file.
  static void Crash(const fs::path& at, const std::vector<std::string>& names, const fs::path& fileCopy,
                    const fs::path& logCopy) {
    ASSERT_TRUE(Journal::Open(at));
    for (const std::string& name : names) Journal::Append("AdMob", "Show", name);
    Journal::Flush();
    ASSERT_GT(fs::file_size(WithSuffix(at, "-wal")), 0u);
    fs::copy_file(at, fileCopy, fs::copy_options::overwrite_existing);
    fs::copy_file(WithSuffix(at, "-wal"), logCopy, fs::copy_options::overwrite_existing);
    Journal::Close();
  }
  // A fresh folder of its own under this test's folder.
  fs::path Folder(const std::string& name) {
    fs::path out = root / name;
    fs::create_directories(out);
    return out;
  }
  static std::vector<std::string> Names(const fs::path& file) {
    std::vector<JournalEntry> rows;
    EXPECT_TRUE(Journal::ReadFile(file, {}, rows));
    std::vector<std::string> names;
    for (const JournalEntry& row : rows) names.push_back(row.name);
    return names;
  }
  fs::path root = TempDir();
  fs::path file = root / "journal.sqlite";
  fs::path log = root / "journal.sqlite-wal";
};

TEST_F(JournalPathTest, TheLogOfACrashIsReplayedWithItsRows) {
  Run(file, {"a1", "a2"});
  fs::path crashed = Folder("crashed") / "journal.sqlite";
  Crash(file, {"b1", "b2", "b3"}, crashed, WithSuffix(crashed, "-wal"));

  ASSERT_TRUE(Journal::Open(crashed));
  Journal::Append("AdMob", "Show", "c1");
  Journal::Close();
  EXPECT_EQ(Names(crashed), (std::vector<std::string>{"a1", "a2", "b1", "b2", "b3", "c1"}));
  EXPECT_FALSE(fs::exists(WithSuffix(crashed, ".stray-wal")));
}

TEST_F(JournalPathTest, ALogThatIsNotTheJournalsOwnIsKeptAsideAndNoRowIsLost) {
  const struct {
    const char* what;
    void (*make)(const fs::path& dir, const fs::path& logOut);
  } cases[] = {
      {"another journal's crash",
       [](const fs::path& dir, const fs::path& logOut) {
         fs::path other = dir / "other.sqlite";
         Run(other, {"x1"});
         Crash(other, {"x2", "x3", "x4"}, dir / "other-copy.sqlite", logOut);
       }},
      {"another program's crash",
       [](const fs::path& dir, const fs::path& logOut) {
         fs::path other = dir / "notes.sqlite";
         sqlite3* db = nullptr;
         ASSERT_EQ(sqlite3_open(other.c_str(), &db), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(db,
                                "PRAGMA journal_mode=WAL; CREATE TABLE notes (body TEXT);"
                                " PRAGMA wal_checkpoint(TRUNCATE); INSERT INTO notes VALUES ('note');",
                                nullptr, nullptr, nullptr),
                   SQLITE_OK);
         fs::copy_file(WithSuffix(other, "-wal"), logOut);
         sqlite3_close(db);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    file = Folder(c.what) / "journal.sqlite";
    Run(file, {"a1", "a2"});
    fs::path strayLog = Folder(std::string(c.what) + " elsewhere") / "stray-wal";
    c.make(strayLog.parent_path(), strayLog);
    fs::copy_file(strayLog, WithSuffix(file, "-wal"));
    std::ofstream(WithSuffix(file, "-shm")) << "an index of that log";

    ASSERT_TRUE(Journal::Open(file));
    Journal::Append("AdMob", "Show", "c1");
    Journal::Close();
    EXPECT_EQ(Names(file), (std::vector<std::string>{"a1", "a2", "c1"}));
    EXPECT_EQ(Bytes(WithSuffix(file, ".stray-wal")), Bytes(strayLog));
    EXPECT_EQ(Bytes(WithSuffix(file, ".stray-shm")), "an index of that log");

    // A second stray log does not overwrite the first one kept. (Reading the journal left an
    // empty log of its own.)
    fs::copy_file(strayLog, WithSuffix(file, "-wal"), fs::copy_options::overwrite_existing);
    ASSERT_TRUE(Journal::Open(file));
    Journal::Close();
    EXPECT_EQ(Bytes(WithSuffix(file, ".stray2-wal")), Bytes(strayLog));
    EXPECT_EQ(Names(file), (std::vector<std::string>{"a1", "a2", "c1"}));
  }
}

TEST_F(JournalPathTest, ALogBesideAnEmptyFileIsKeptInsteadOfDropped) {
  std::ofstream(file).flush();
  std::ofstream(log) << "a log no journal left here";
  ASSERT_TRUE(Journal::Open(file));
  Journal::Close();
  EXPECT_EQ(Bytes(WithSuffix(file, ".stray-wal")), "a log no journal left here");
}

TEST_F(JournalPathTest, ALogThatAnotherProcessHasOpenIsLeftToIt) {
  Run(file, {"a1"});
  std::ofstream(log) << "the log of a journal open in another process";
  // The child holds the lock a connection holds while it has the database open, and nothing else:
  // between fork and exit it only makes system calls.
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(done[1]);  // else the read below never sees the parent close its end
    int fd = ::open(file.c_str(), O_RDWR);
    struct flock shared {};
    shared.l_type = F_RDLCK;
    shared.l_whence = SEEK_SET;
    shared.l_start = 0x40000002;
    shared.l_len = 510;
    char byte = fd >= 0 && ::fcntl(fd, F_SETLK, &shared) == 0 ? 'y' : 'n';
    (void)!::write(ready[1], &byte, 1);
    (void)!::read(done[0], &byte, 1);
    _exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  EXPECT_EQ(byte, 'y');
  ClaimJournalPath(file);
  for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
  waitpid(child, nullptr, 0);
  EXPECT_EQ(Bytes(log), "the log of a journal open in another process");
  EXPECT_FALSE(fs::exists(WithSuffix(file, ".stray-wal")));
}

}  // namespace
}  // namespace tf
