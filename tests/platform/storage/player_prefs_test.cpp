/*
 * Drives the process-wide settings store through its static calls against real SQLite files,
 * covering typed reads, persistence, threads, a killed process, damaged files and refused writes.
 * The fixture gives each test its own directory and closes the store around it, because the store
 * outlives a test. Reads in the same run can be answered from memory, so tests that ask what
 * reached the disk close and open again, or read the file with SQLite directly. Broken or refusing
 * files are prepared by hand while the store is closed, and error reports are checked by counting
 * captured log lines.
 */
#include "platform/storage/player_prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/debug.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, so callers that need
// content must check for it.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Builds a database by hand, as some other program (or a damaged disk) would leave it.
void MakeDatabase(const fs::path& path, const std::string& sql) {
  sqlite3* db = nullptr;
  // An existing file is opened and added to rather than replaced, which is how later tests put a
  // trigger into a store already written.
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

class PlayerPrefsTest : public testing::Test {
 protected:
  void SetUp() override {
    PlayerPrefs::Close();
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    // Parameterized tests have slashes in both names, which would turn one directory into nested
    // ones; the process id keeps parallel runs apart.
    std::string name = std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(getpid());
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    dir_ = fs::path(testing::TempDir()) / name;
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    PlayerPrefs::Close();
    fs::remove_all(dir_);
  }
  fs::path File() const { return dir_ / "prefs.db"; }
  fs::path Wal() const { return dir_ / "prefs.db-wal"; }

  fs::path dir_;
};

// Defaults that no case stores, so a getter falling back to its default cannot be mistaken for a
// stored 0 or empty string.
constexpr int kNoInt = -7;
constexpr float kNoFloat = -7.5f;
const std::string kNoString = "<default>";

// What a key reads as through each typed getter; nullopt means "the getter's default".
struct TypedCase {
  const char* key;
  std::function<void(const char* key)> write;
  std::optional<int> asInt;
  std::optional<float> asFloat;
  std::optional<std::string> asString;
};

std::vector<TypedCase> TypedCases() {
  using P = PlayerPrefs;
  // Rows that write twice expect only the last type to remain. The nul row passes the length 3
  // explicitly, since a string built from the literal alone would end after its first letter.
  return {
      {"int", [](auto k) { P::SetInt(k, 42); }, 42, {}, {}},
      {"int-min", [](auto k) { P::SetInt(k, std::numeric_limits<int>::min()); },
       std::numeric_limits<int>::min(), {}, {}},
      {"int-zero", [](auto k) { P::SetInt(k, 0); }, 0, {}, {}},
      {"float", [](auto k) { P::SetFloat(k, 0.1f); }, {}, 0.1f, {}},
      {"float-inf", [](auto k) { P::SetFloat(k, -std::numeric_limits<float>::infinity()); }, {},
       -std::numeric_limits<float>::infinity(), {}},
      {"float-nan", [](auto k) { P::SetFloat(k, std::numeric_limits<float>::quiet_NaN()); }, {},
       std::numeric_limits<float>::quiet_NaN(), {}},
      {"string", [](auto k) { P::SetString(k, "héllo ✓"); }, {}, {}, "héllo ✓"},
      {"string-empty", [](auto k) { P::SetString(k, ""); }, {}, {}, ""},
      {"string-nul", [](auto k) { P::SetString(k, std::string("a\0b", 3)); }, {}, {}, std::string("a\0b", 3)},
      {"int-then-string", [](auto k) { P::SetInt(k, 5); P::SetString(k, "5"); }, {}, {}, "5"},
      {"string-then-float", [](auto k) { P::SetString(k, "x"); P::SetFloat(k, 2.5f); }, {}, 2.5f, {}},
      {"deleted", [](auto k) { P::SetInt(k, 9); P::DeleteKey(k); }, {}, {}, {}},
      {"absent", [](auto) {}, {}, {}, {}},
  };
}

void ExpectReads(const TypedCase& c) {
  SCOPED_TRACE(c.key);
  EXPECT_EQ(PlayerPrefs::GetInt(c.key, kNoInt), c.asInt.value_or(kNoInt));
  float f = PlayerPrefs::GetFloat(c.key, kNoFloat);
  float expected = c.asFloat.value_or(kNoFloat);
  // NaN compares unequal even to itself, so equality would fail for a value that came back
  // correctly.
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(f)) << f;
  } else {
    EXPECT_EQ(f, expected);
  }
  EXPECT_EQ(PlayerPrefs::GetString(c.key, kNoString), c.asString.value_or(kNoString));
  // The optionals are tested for presence, not value: a stored 0 or empty string still counts as a
  // key.
  EXPECT_EQ(PlayerPrefs::HasKey(c.key), c.asInt || c.asFloat || c.asString);
}

TEST_F(PlayerPrefsTest, ReadsGiveTheStoredTypeOnlyInMemoryOnDiskAndAfterReopen) {
  enum Mode { kMemoryOnly, kFileOpen, kReopened };
  for (Mode mode : {kMemoryOnly, kFileOpen, kReopened}) {
    SCOPED_TRACE(mode);
    // Each mode starts from nothing: Close drops the values in memory and the file goes with them,
    // so no mode can pass on what the one before it wrote.
    PlayerPrefs::Close();
    fs::remove(File());
    if (mode != kMemoryOnly) {
      ASSERT_TRUE(PlayerPrefs::Open(File()));
    }
    for (const TypedCase& c : TypedCases()) c.write(c.key);
    if (mode == kReopened) {
      PlayerPrefs::Close();
      // Proves memory is empty before the file is opened again, so the reads below can only come
      // from disk.
      ASSERT_FALSE(PlayerPrefs::HasKey("int"));
      ASSERT_TRUE(PlayerPrefs::Open(File()));
    }
    for (const TypedCase& c : TypedCases()) ExpectReads(c);
  }
}

TEST_F(PlayerPrefsTest, DefaultArgumentsAreZeroAndEmpty) {
  EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
}

TEST_F(PlayerPrefsTest, DeleteAllEmptiesMemoryAndFile) {
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetString("b", "two");
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  // Written after the deletion, this value must survive it: the file has to see the two in the
  // order they were made.
  PlayerPrefs::SetInt("after", 3);
  PlayerPrefs::Close();

  ASSERT_TRUE(PlayerPrefs::Open(File()));
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_EQ(PlayerPrefs::GetInt("after"), 3);
}

TEST_F(PlayerPrefsTest, CloseLeavesAnEmptyMemoryOnlyStoreThatOpenReplaces) {
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  EXPECT_TRUE(PlayerPrefs::IsOpen());
  PlayerPrefs::SetInt("saved", 1);
  PlayerPrefs::Close();

  EXPECT_FALSE(PlayerPrefs::IsOpen());
  EXPECT_FALSE(PlayerPrefs::HasKey("saved"));
  PlayerPrefs::SetInt("memory", 2);
  EXPECT_EQ(PlayerPrefs::GetInt("memory"), 2);

  ASSERT_TRUE(PlayerPrefs::Open(File()));
  EXPECT_EQ(PlayerPrefs::GetInt("saved"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("memory")) << "a memory-only value must not leak into the file";
}

TEST_F(PlayerPrefsTest, KeysAndValuesWithQuotesAndSqlRoundTrip) {
  // Quotes, statement text, LIKE wildcards and a parameter marker must all be taken literally.
  // Each value repeats its key, so a mix-up between keys shows, and deleting a' must leave its
  // neighbour a in place.
  const std::vector<std::string> keys = {
      "it's", "say \"hi\"", "x'); DROP TABLE prefs; --", "%", "_", "a", "a'", "?1", "\\", "",
  };
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  for (const std::string& key : keys) PlayerPrefs::SetString(key, "value of " + key + "'; DELETE FROM prefs; --");
  PlayerPrefs::DeleteKey("a'");
  PlayerPrefs::Close();

  ASSERT_TRUE(PlayerPrefs::Open(File()));
  for (const std::string& key : keys) {
    SCOPED_TRACE(key);
    if (key == "a'") {
      EXPECT_FALSE(PlayerPrefs::HasKey(key));
    } else {
      EXPECT_EQ(PlayerPrefs::GetString(key), "value of " + key + "'; DELETE FROM prefs; --");
    }
  }
}

// The writer may be behind the changes when the process dies: the file must then hold the changes
// up to some point in the order they were made (never a later one without the earlier ones, a
// group all or none), and everything made before the last Save that returned. Kills at several
// points of the log's life: while it grows, around its copies into the file, after it started over.
TEST_F(PlayerPrefsTest, AKillLeavesTheChangesInOrderUpToSomePointAndAllBeforeTheLastSave) {
  PlayerPrefs::Close();  // nothing of the parent's may be open across fork
  constexpr int kSaveEvery = 500;
  // Each round reuses the file the last one left, with the child counting from 1 again. Because
  // the kill waits for at least the report of iteration 1, the old, larger numbers are overwritten
  // by then. Reports come at 1, 500, 1000 and so on, so 1500 is reached at the fourth.
  for (int killAfter : {1, 1500, 9000, 17000}) {
    SCOPED_TRACE(killAfter);
    int reports[2];
    ASSERT_EQ(pipe(reports), 0);
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      close(reports[0]);
      if (!PlayerPrefs::Open(File())) _exit(2);
      // Only the signal, or a failed write of a report, ends this loop. One iteration makes three
      // steps in a fixed order, which the checks after the reopen rely on.
      for (int i = 1;; ++i) {
        PlayerPrefs::SetInt("first", i);
        PlayerPrefs::SetInts({{"pairA", i}, {"pairB", i}});
        PlayerPrefs::SetInt("last", i);
        if (i % kSaveEvery == 0 || i == 1) {
          PlayerPrefs::Save();
          if (write(reports[1], &i, sizeof i) != sizeof i) _exit(3);
        }
      }
    }
    // While the parent held its own copy of the write end, its reads would never see end of file
    // after the child's death.
    close(reports[1]);
    // The last iteration the child reported saved: the kill comes after its report.
    int saved = 0, reported = 0;
    while (saved < killAfter && read(reports[0], &reported, sizeof reported) == sizeof reported) saved = reported;
    // Reports already in the pipe outlive the child; the loop that follows drains them to end of
    // file, so saved becomes the last iteration whose Save was reported.
    ASSERT_EQ(kill(child, SIGKILL), 0);
    while (read(reports[0], &reported, sizeof reported) == sizeof reported) saved = reported;
    close(reports[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
    ASSERT_GE(saved, killAfter);

    LogCapture capture;
    ASSERT_TRUE(PlayerPrefs::Open(File()));
    EXPECT_EQ(capture.Count(LogType::Error), 0);
    const int first = PlayerPrefs::GetInt("first"), pairA = PlayerPrefs::GetInt("pairA"),
              pairB = PlayerPrefs::GetInt("pairB"), last = PlayerPrefs::GetInt("last");
    // The key "last" is the closing write of an iteration, so reaching saved means that the whole
    // iteration is there. If the file stops after the pair of iteration 1701, it holds first 1701,
    // both pair keys 1701 and last 1700, which satisfies the checks; last 1699 would mean a gap.
    EXPECT_GE(last, saved);
    EXPECT_EQ(pairA, pairB) << "a group reached the file in part";
    EXPECT_GE(first, pairA);
    EXPECT_GE(pairA, last);
    EXPECT_GE(last, first - 1) << "first " << first << " is in the file without the changes before it";
    PlayerPrefs::Close();
  }
}

// Changes queue up behind the writer; Save returns only once all of them are in the main file,
// which then holds them without its log.
TEST_F(PlayerPrefsTest, SaveWaitsForEveryEarlierChangeAndCheckpointsItIntoTheMainFile) {
  constexpr int kKeys = 3000;
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  PlayerPrefs::SetInt("removed", 1);
  for (int i = 0; i < kKeys; ++i) PlayerPrefs::SetInt("key" + std::to_string(i), i);
  PlayerPrefs::DeleteKey("removed");
  PlayerPrefs::SetString("level", "12");
  PlayerPrefs::Save();
  // The store is still open, so the log file exists; a length of zero shows that it was emptied,
  // not removed by a close.
  EXPECT_EQ(fs::file_size(Wal()), 0u);

  // The main file alone, without its log, must now hold every value.
  fs::path copy = dir_ / "copy.db";
  // Under the new name SQLite would look for copy.db-wal, so nothing from the store's own log can
  // reach this reading.
  fs::copy_file(File(), copy);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(copy.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* select = nullptr;
  // Comparisons yield 0 or 1, so the sum counts rows with the removed key. CASE gives null for
  // other rows and max skips nulls, leaving the one value. Expected are 3000 numbered keys plus
  // level, 3001 rows, and 2999 under key2999.
  ASSERT_EQ(sqlite3_prepare_v2(db,
                               "SELECT count(*), sum(key = 'removed'), max(CASE key WHEN 'level' THEN value END), "
                               "max(CASE key WHEN 'key2999' THEN value END) FROM prefs",
                               -1, &select, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(select, 0), kKeys + 1);
  EXPECT_EQ(sqlite3_column_int(select, 1), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(select, 2)), "12");
  EXPECT_EQ(sqlite3_column_int(select, 3), kKeys - 1);
  sqlite3_finalize(select);
  sqlite3_close(db);
}

struct CorruptCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* problem;  // must appear in the error line
};
void PrintTo(const CorruptCase& c, std::ostream* out) { *out << c.name; }

class PlayerPrefsCorruptTest : public PlayerPrefsTest, public testing::WithParamInterface<CorruptCase> {};

TEST_P(PlayerPrefsCorruptTest, IsReportedMovedAsideIntactAndReplacedByAFreshStore) {
  GetParam().make(File());
  const std::string original = ReadBytes(File());
  ASSERT_FALSE(original.empty());

  LogCapture capture;
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  EXPECT_EQ(capture.Count(LogType::Error), 1);
  EXPECT_EQ(capture.Count(LogType::Error, File().string()), 1);
  // With one error in total, these counts together require a single line naming both the file and
  // the problem.
  EXPECT_EQ(capture.Count(LogType::Error, GetParam().problem), 1);

  const fs::path aside = dir_ / "prefs.db.corrupt";
  ASSERT_TRUE(fs::exists(aside));
  EXPECT_EQ(ReadBytes(aside), original);

  EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
  PlayerPrefs::SetInt("coins", 7);
  PlayerPrefs::Close();
  capture.Clear();
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 7);
  EXPECT_EQ(capture.Count(LogType::Error), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PlayerPrefsCorruptTest,
    testing::Values(
        CorruptCase{"Garbage", [](const fs::path& f) { WriteBytes(f, std::string(3000, '\x5a') + "not sqlite"); },
                    "not a database"},
        CorruptCase{"WrongColumns",
                    [](const fs::path& f) { MakeDatabase(f, "CREATE TABLE prefs(name TEXT, data BLOB)"); },
                    "wrong schema"},
        CorruptCase{"SomeoneElsesDatabase",
                    [](const fs::path& f) { MakeDatabase(f, "CREATE TABLE scores(id INTEGER PRIMARY KEY)"); },
                    "no prefs table"},
        CorruptCase{"DamagedPage",
                    [](const fs::path& f) {
                      MakeDatabase(f,
                                   "PRAGMA page_size=1024;"
                                   "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value);"
                                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
                                   "INSERT INTO prefs SELECT 'key' || i, 2, printf('%.100c', 'v') FROM n;");
                      std::string bytes = ReadBytes(f);
                      ASSERT_GT(bytes.size(), 8u * 1024);
                      // Only the last page is overwritten and the length is kept: the header and
                      // schema on the first page still read well, and the damage shows only when
                      // the pages themselves are checked.
                      bytes.replace(bytes.size() - 1024, 1024, std::string(1024, '\xff'));
                      WriteBytes(f, bytes);
                    },
                    "quick_check failed: *** in database main *** Page"}),
    [](const testing::TestParamInfo<CorruptCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerPrefsTest, ASecondCorruptFileNeverOverwritesTheFirstCopy) {
  LogCapture capture;
  WriteBytes(File(), "first garbage, long enough to be read as a header.............................");
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  PlayerPrefs::Close();
  WriteBytes(File(), "second garbage, also long enough to be read as a header.......................");
  ASSERT_TRUE(PlayerPrefs::Open(File()));

  EXPECT_EQ(ReadBytes(dir_ / "prefs.db.corrupt").substr(0, 5), "first");
  EXPECT_EQ(ReadBytes(dir_ / "prefs.db.corrupt-2").substr(0, 6), "second");
  EXPECT_EQ(capture.Count(LogType::Error, "prefs.db.corrupt-2"), 1);
}

TEST_F(PlayerPrefsTest, AnUnwritableLocationFailsOnceAndStaysMemoryOnly) {
  // A plain file where a directory is needed blocks the path even for a user whom permission bits
  // would not stop.
  WriteBytes(dir_ / "not-a-dir", "x");
  const fs::path file = dir_ / "not-a-dir" / "prefs.db";

  LogCapture capture;
  EXPECT_FALSE(PlayerPrefs::Open(file));
  EXPECT_EQ(capture.Count(LogType::Error), 1);
  EXPECT_EQ(capture.Count(LogType::Error, file.string()), 1);
  EXPECT_FALSE(PlayerPrefs::IsOpen());
  EXPECT_EQ(ReadBytes(dir_ / "not-a-dir"), "x");

  PlayerPrefs::SetInt("coins", 3);
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 3);
  EXPECT_EQ(capture.Count(LogType::Error), 1) << "memory-only writes are not failures";
}

TEST_F(PlayerPrefsTest, ConcurrentWritersAndReadersLoseNothing) {
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  constexpr int kThreads = 4;
  constexpr int kKeysEach = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop changes it while threads start. Keys
    // carry that number, so no two threads write the same key and the result does not depend on
    // timing; all of them read t0-0 while the first thread may be writing it.
    threads.emplace_back([t] {
      for (int i = 0; i < kKeysEach; ++i) {
        std::string key = "t" + std::to_string(t) + "-" + std::to_string(i);
        PlayerPrefs::SetInt(key, i);
        PlayerPrefs::SetString(key + "-s", key);
        PlayerPrefs::GetInt("t0-0");
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // Close must get all 1600 values into the file, since the checks read a store opened afresh.
  PlayerPrefs::Close();

  ASSERT_TRUE(PlayerPrefs::Open(File()));
  for (int t = 0; t < kThreads; ++t) {
    for (int i = 0; i < kKeysEach; ++i) {
      std::string key = "t" + std::to_string(t) + "-" + std::to_string(i);
      ASSERT_EQ(PlayerPrefs::GetInt(key, -1), i) << key;
      ASSERT_EQ(PlayerPrefs::GetString(key + "-s"), key);
    }
  }
}

// Progress counters are written together: a write of the set that fails part-way (here a
// trigger refuses the second key, as a full disk or a kill would stop it) leaves the file with
// none of them, never with one counter advanced and the other not.
TEST_F(PlayerPrefsTest, ValuesWrittenTogetherReachTheFileAllOrNone) {
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  PlayerPrefs::SetInts({{"VisibleLevels", 4}, {"Levels", 4}});
  PlayerPrefs::Close();
  // ABORT undoes only the statement that was refused. Where the keys are written as separate
  // statements, the accepted VisibleLevels of 5 goes away only if the whole transaction is rolled
  // back.
  MakeDatabase(File(), "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'Levels' AND NEW.value = 5 "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  EXPECT_EQ(PlayerPrefs::GetInt("VisibleLevels"), 4);
  PlayerPrefs::SetInts({{"VisibleLevels", 5}, {"Levels", 5}});
  EXPECT_EQ(PlayerPrefs::GetInt("VisibleLevels"), 5);  // kept in memory for this run
  PlayerPrefs::Close();
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  EXPECT_EQ(PlayerPrefs::GetInt("VisibleLevels"), 4);
  EXPECT_EQ(PlayerPrefs::GetInt("Levels"), 4);
}

// A disk that refuses writes: the first failure is reported, the rest of the run is quiet, and
// the values still read back in this run.
TEST_F(PlayerPrefsTest, AFileThatRefusesWritesIsReportedOnce) {
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  PlayerPrefs::Close();
  MakeDatabase(File(), "CREATE TRIGGER full BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  LogCapture capture;
  // Fifty single writes and one group are all refused, yet only one error may be logged.
  for (int i = 0; i < 50; ++i) PlayerPrefs::SetInt("Levels", i);
  PlayerPrefs::SetInts({{"VisibleLevels", 3}, {"Levels", 3}});
  PlayerPrefs::Save();  // the failures are the writer's, reported as it meets them
  EXPECT_EQ(capture.Count(LogType::Error), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Levels"), 3);
}

// A store that cannot be opened for writing still gives the player the progress stored in it,
// instead of starting over as a fresh installation.
TEST_F(PlayerPrefsTest, AStoreThatCannotBeWrittenIsStillRead) {
  ASSERT_TRUE(PlayerPrefs::Open(File()));
  PlayerPrefs::SetInt("Levels", 12);
  PlayerPrefs::SetString("Level_RemoteValues", "{}");
  // Closing the last connection makes SQLite remove its log, which frees that name for the
  // directory created next.
  PlayerPrefs::Close();
  fs::create_directories(Wal());  // the log can no longer be created next to the file

  LogCapture capture;
  // False here means not writable rather than empty: the values below must still come from the
  // file.
  EXPECT_FALSE(PlayerPrefs::Open(File()));
  EXPECT_EQ(capture.Count(LogType::Error), 1);
  EXPECT_EQ(capture.Count(LogType::Error, "playing with the settings stored there"), 1);
  EXPECT_EQ(PlayerPrefs::GetInt("Levels"), 12);
  EXPECT_EQ(PlayerPrefs::GetString("Level_RemoteValues"), "{}");
}

}  // namespace
}  // namespace tf
