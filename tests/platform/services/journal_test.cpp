// The journal keeps what it is handed whatever its bytes, reads back what any file holds without
// failing, and never writes into a database that is not its own.

#include "platform/services/journal.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/journal_command.h"
#include "platform/services/journal_text.h"
#include "tests/support/engine_fixture.h"

namespace tf {
namespace {

// Drives the static Journal against a temporary SQLite file and compares up to three views of the
// same rows: those held in memory, those ReadFile returns and the text the journal command prints.
// A typical test opens the file, appends rows, then closes or flushes before reading, because rows
// reach the file on another thread. The open journal is shared by the whole process, so TearDown
// closes it before the base fixture goes down. Exec plays the other program, changing the database
// through plain SQLite while the journal is not open.
class JournalTest : public testing::EngineTest {
 protected:
  void TearDown() override {
    Journal::Close();
    EngineTest::TearDown();
  }
  // EXPECT is used because a fatal ASSERT cannot return from a function that yields a string; a
  // failed command is recorded and whatever it printed still goes back.
  std::string PrintJournal(bool json) {
    std::ostringstream out;
    EXPECT_EQ(RunJournalCommand(dir, std::nullopt, std::nullopt, json, out), 0);
    return out.str();
  }
  void Exec(const std::filesystem::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  }
  std::filesystem::path dir = TempDir();
  std::filesystem::path file = dir / "journal.sqlite";
};

TEST(JournalTextTest, InvalidBytesAreEscapedAndValidTextIsKept) {
  // An invalid byte comes out as a backslash, an x and two upper-case hex digits, one escape per
  // byte, while complete UTF-8 sequences pass unchanged. The cut sequence at the end yields two
  // escapes, for the two bytes that are there.
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"id-\xFF\xFE", "id-\\xFF\\xFE"},
      {"a\\xFF\x80", "a\\\\xFF\\x80"},  // a literal escape stays distinguishable from a real byte
      {"\xC0\xAF", "\\xC0\\xAF"},      // an overlong '/'
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},  // a surrogate
      {"cut \xE2\x82", "cut \\xE2\\x82"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeInvalidUtf8(std::string_view(c.in)), c.out) << c.in;
}

TEST_F(JournalTest, TextThatIsNotUtf8IsWrittenAndReadsBack) {
  Journal::Clear();
  ASSERT_TRUE(Journal::Open(file));
  // Bad bytes sit in the name, a payload value, a payload key and a nested array, so escaping has
  // to reach inside the payload as well as the plain columns.
  Journal::Append("RemoteConfig", "Fetch", "id-\xFF", {{"source", "/tmp/\xFE.json"}, {"k\xFF", {1, "\x80"}}});
  ASSERT_EQ(Journal::Entries().size(), 1u);
  EXPECT_EQ(Journal::Entries()[0].payload["source"], "/tmp/\\xFE.json");
  Journal::Close();
  std::vector<JournalEntry> rows;
  ASSERT_TRUE(Journal::ReadFile(file, {}, rows));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "id-\\xFF");
  EXPECT_EQ(rows[0].payload["k\\xFF"][1], "\\x80");
  // JSON output escapes the backslash once more, so the stored id-\xFF prints as id-\\xFF.
  EXPECT_NE(PrintJournal(true).find("id-\\\\xFF"), std::string::npos);
}

TEST_F(JournalTest, MemoryKeepsOnlyTheNewestRowsWhileTheFileKeepsThemAll) {
  Journal::Clear();
  ASSERT_TRUE(Journal::Open(file));
  const std::size_t extra = 5;
  for (std::size_t i = 0; i < Journal::RowsInMemory + extra; ++i)
    Journal::Append("AppMetrica", "ReportEvent", "e" + std::to_string(i));
  const std::vector<JournalEntry> kept = Journal::Entries();
  ASSERT_EQ(kept.size(), Journal::RowsInMemory);
  // With 5 extra rows, e0 to e4 have dropped out of memory and e5 is the oldest left.
  EXPECT_EQ(kept.front().name, "e" + std::to_string(extra));
  EXPECT_EQ(kept.back().name, "e" + std::to_string(Journal::RowsInMemory + extra - 1));
  EXPECT_EQ(kept.back().sequence - kept.front().sequence, static_cast<std::int64_t>(Journal::RowsInMemory - 1));
  Journal::Close();
  std::vector<JournalEntry> rows;
  ASSERT_TRUE(Journal::ReadFile(file, {}, rows));
  ASSERT_EQ(rows.size(), Journal::RowsInMemory + extra);
  EXPECT_EQ(rows.front().name, "e0");
}

// The file is written by the journal's own thread: rows recorded from many threads at once reach
// it in the order of their sequence numbers, as they are in memory, and a flush waits for them
// without closing the journal.
TEST_F(JournalTest, RowsFromManyThreadsReachTheFileInTheirOrderOnceFlushed) {
  Journal::Clear();
  ASSERT_TRUE(Journal::Open(file));
  // The 4 * 200 = 800 rows must fit in RowsInMemory, because the file is compared with memory row
  // by row and memory drops its oldest rows beyond that limit.
  constexpr int Threads = 4, Rows = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < Threads; ++t)
    threads.emplace_back([t] {
      for (int i = 0; i < Rows; ++i)
        Journal::Append("Svc" + std::to_string(t), "Call", std::to_string(i), {{"t", t}, {"i", i}});
    });
  for (std::thread& thread : threads) thread.join();
  // Called after the joins, so all 800 appends have returned before the flush starts.
  Journal::Flush();

  const std::vector<JournalEntry> memory = Journal::Entries();
  std::vector<JournalEntry> stored;
  ASSERT_TRUE(Journal::ReadFile(file, {}, stored));
  ASSERT_EQ(stored.size(), memory.size());
  ASSERT_EQ(stored.size(), static_cast<size_t>(Threads * Rows));
  std::vector<int> nextOf(Threads, 0);
  for (size_t k = 0; k < stored.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(stored[k].service, memory[k].service);
    EXPECT_EQ(stored[k].name, memory[k].name);
    EXPECT_EQ(stored[k].payload, memory[k].payload);
    EXPECT_EQ(stored[k].wallTime, memory[k].wallTime);
    // Threads may interleave freely, so one counter per thread checks that its own i values come
    // as 0, 1, 2 and on up to 199.
    const int t = stored[k].payload["t"];
    EXPECT_EQ(stored[k].payload["i"], nextOf[t]++) << "each thread's rows in the order it recorded them";
  }
  // Rows recorded after the flush are still written, by the close at the latest.
  Journal::Append("AdMob", "Show", "last");
  Journal::Close();
  stored.clear();
  ASSERT_TRUE(Journal::ReadFile(file, {}, stored));
  ASSERT_EQ(stored.size(), static_cast<size_t>(Threads * Rows + 1));
  EXPECT_EQ(stored.back().name, "last");
}

TEST_F(JournalTest, RowsWrittenByAnotherHandPrintWithoutFailing) {
  ASSERT_TRUE(Journal::Open(file));
  Journal::Append("AdMob", "Show", "x");
  Journal::Close();
  // The brackets balance, so this is valid JSON 100000 levels deep, enough to exhaust the stack of
  // a reader that recurses per level.
  std::string deep(100000, '[');
  deep += std::string(100000, ']');
  // CAST stores raw bytes as TEXT without an encoding check, so these rows bypass the escaping
  // that Append applies.
  Exec(file, "INSERT INTO journal (run, run_sequence, virtual_time, wall_time, service, call, name, payload) VALUES"
             " ('r', 2, 0, 't', CAST(x'41FF42' AS TEXT), 'c', 'n', CAST(x'7B2261223A2280FF227D' AS TEXT)),"
             " ('r', 3, 0, 't', 's', 'c', 'n', '" + deep + "'),"
             " ('r', 4, 0, 't', 's', 'c', 'n', 'not json')");
  for (bool json : {false, true}) {
    std::string printed = PrintJournal(json);
    EXPECT_NE(printed.find(json ? "A\\\\xFFB" : "A\\xFFB"), std::string::npos) << printed.substr(0, 300);
    EXPECT_NE(printed.find("not json"), std::string::npos);
  }
}

TEST_F(JournalTest, AnotherProgramsDatabaseIsMovedAsideNotWrittenInto) {
  Exec(file, "CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('keep me');");
  ASSERT_TRUE(Journal::Open(file));
  Journal::Append("AdMob", "Show", "x");
  Journal::Close();

  std::filesystem::path aside = dir / "journal.sqlite.foreign";
  ASSERT_TRUE(std::filesystem::exists(aside));
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(aside.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT body FROM notes", -1, &st, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // The text belongs to the statement, so it is compared before sqlite3_finalize releases it.
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "keep me");
  sqlite3_finalize(st);
  sqlite3_close(db);

  std::vector<JournalEntry> rows;
  ASSERT_TRUE(Journal::ReadFile(file, {}, rows));
  EXPECT_EQ(rows.size(), 1u);

  // The program's own journal is opened again as it is.
  ASSERT_TRUE(Journal::Open(file));
  Journal::Close();
  // The name journal.sqlite.foreign is already taken, so a second move would need another one; its
  // absence shows the reopened journal was recognised.
  EXPECT_FALSE(std::filesystem::exists(dir / "journal.sqlite.foreign2"));
}

TEST_F(JournalTest, AStrayLogWithoutItsDatabaseIsNotReplayedIntoANewJournal) {
  // The temporary stream closes at the end of the statement, so the bytes are on disk before Open.
  // SQLite looks for a log under this name beside the database it opens.
  std::ofstream(dir / "journal.sqlite-wal") << "not a log of this journal";
  ASSERT_TRUE(Journal::Open(file));
  Journal::Append("AdMob", "Show", "x");
  Journal::Close();
  EXPECT_TRUE(std::filesystem::exists(dir / "journal.sqlite.foreign-wal"));
  std::vector<JournalEntry> rows;
  ASSERT_TRUE(Journal::ReadFile(file, {}, rows));
  EXPECT_EQ(rows.size(), 1u);
}

}  // namespace
}  // namespace tf
