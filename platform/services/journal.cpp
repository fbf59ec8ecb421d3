/*
 * Keeps one process-wide journal behind a mutex: a bounded queue of recent rows in memory and,
 * while a file is open, a SQLite table filled by a writer. Append builds a row, numbers it under
 * the lock, hands it to the writer and stores it in the queue, so both hold the same shared entry.
 * Open first releases the previous file, then claims the path, prepares the database and starts
 * the writer; if it fails, appending goes on in memory. ReadFile uses a read-only connection of
 * its own and leaves the shared state alone, and the formatters work on rows already fetched.
 */
#include "platform/services/journal.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <sstream>

#include "platform/engine/debug.h"
#include "platform/services/journal_path.h"
#include "platform/services/journal_text.h"
#include "platform/services/journal_writer.h"
#include "platform/services/service_clock.h"

namespace tf {
namespace {

// The mutex covers every field but is not held while Flush waits on the writer. A null `db` means
// there is no file, and rows then stay in memory only.
struct State {
  std::mutex mutex;
  // Shared with the writer until it has written them.
  std::deque<std::shared_ptr<const JournalEntry>> rows;
  // Counts from 1 for the life of the process; neither Clear nor a reopened file resets it.
  std::int64_t nextSequence = 1;
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
  JournalWriter writer;
  // The wall time's text, made once per second rather than once per row.
  std::time_t wallSecond = -1;
  std::string wallText;
};
// Built on first use, so a call made during static initialisation still finds a constructed state.
State& S() {
  static State state;
  return state;
}

// `sequence` numbers rows across all runs in the file, and AUTOINCREMENT keeps the numbers of
// trimmed rows from being reused.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS journal ("
    " sequence INTEGER PRIMARY KEY AUTOINCREMENT, run TEXT NOT NULL, run_sequence INTEGER NOT NULL,"
    " virtual_time REAL NOT NULL, wall_time TEXT NOT NULL, service TEXT NOT NULL, call TEXT NOT NULL,"
    " name TEXT NOT NULL, payload TEXT NOT NULL)";

std::string WallTimeText(std::time_t t) {
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

std::string RunId() {
  // Computed once, so a journal closed and reopened by the same process keeps the same run id.
  static const std::string id = [] {
    std::ostringstream s;
    s << std::chrono::system_clock::now().time_since_epoch().count();
    return s.str();
  }();
  return id;
}

void CloseLocked(State& s) {
  // The order matters: the writer was given the statement and the connection, so it stops first,
  // and sqlite3_close refuses to close a connection that still has an unfinalized statement.
  s.writer.Stop();
  if (s.insert) sqlite3_finalize(s.insert);
  if (s.db) sqlite3_close(s.db);
  s.insert = nullptr;
  s.db = nullptr;
}

// A stored text as it can be printed and turned into JSON, whatever bytes the file holds.
std::string Text(sqlite3_stmt* st, int column) {
  const unsigned char* t = sqlite3_column_text(st, column);
  return t ? EscapeInvalidUtf8(reinterpret_cast<const char*>(t)) : "";
}

}  // namespace

// An absent field matches anything, while a present but empty one matches only rows whose field is
// empty.
bool JournalFilter::Matches(const JournalEntry& e) const {
  return (!service || *service == e.service) && (!call || *call == e.call) && (!name || *name == e.name);
}

bool Journal::Open(const std::filesystem::path& file) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  // Our own connection must be gone before the path is claimed, since claiming probes the file's
  // locks and may rename the file.
  CloseLocked(s);
  ClaimJournalPath(file);
  sqlite3* db = nullptr;
  const std::string mark = "PRAGMA application_id=" + std::to_string(kJournalApplicationId) + ";";
  // With a highest sequence of 200005 and 200000 rows kept, rows 1 to 5 go. On an empty table MAX
  // is NULL, the comparison is never true and nothing is deleted.
  const std::string trim = "DELETE FROM journal WHERE sequence <= (SELECT MAX(sequence) FROM journal) - " +
                           std::to_string(kJournalKeptRows) + ";";
  // The steps stop at the first failure. The table must exist before the trim, and the checkpoint
  // comes last so that it covers both.
  if (sqlite3_open(file.c_str(), &db) != SQLITE_OK ||
      // Rows are only appended and never read back here, so a few pages of cache are enough.
      sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-64;", nullptr,
                   nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, mark.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, trim.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK ||
      // The schema and the trim go into the file itself, so that a log left by a crash only ever
      // adds rows to it (which is how a log that belongs to it is told from one that does not).
      sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE);", nullptr, nullptr, nullptr) != SQLITE_OK) {
    Debug::LogError("Journal: cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : "out of memory") +
                    "; the journal stays in memory");
    // SQLite usually returns a handle even when opening fails, and it has to be closed; closing
    // null does nothing.
    sqlite3_close(db);
    return false;
  }
  const char* sql =
      "INSERT INTO journal (run, run_sequence, virtual_time, wall_time, service, call, name, payload)"
      " VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
  if (sqlite3_prepare_v2(db, sql, -1, &s.insert, nullptr) != SQLITE_OK) {
    Debug::LogError("Journal: " + file.string() + " has an unexpected table: " + sqlite3_errmsg(db));
    sqlite3_close(db);
    return false;
  }
  // Published only after every step has succeeded, so a failed Open leaves `db` null and Append
  // skips the writer.
  s.db = db;
  s.writer.Start(s.db, s.insert, RunId());
  return true;
}

void Journal::Close() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  CloseLocked(s);
}

void Journal::Append(const std::string& service, const std::string& call, const std::string& name,
                     nlohmann::json payload) {
  State& s = S();
  // Escaping and copying happen before the lock to keep it short. Two racing threads may therefore
  // get sequence numbers in a different order from their virtual times.
  auto e = std::make_shared<JournalEntry>(JournalEntry{0, ServiceClock::Now(), {}, EscapeInvalidUtf8(service),
                                                       EscapeInvalidUtf8(call), EscapeInvalidUtf8(name),
                                                       EscapeInvalidUtf8InJson(std::move(payload))});
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::lock_guard lock(s.mutex);
  // Tests for a difference rather than a later time, so a clock set back also refreshes the text.
  if (now != s.wallSecond) {
    s.wallSecond = now;
    s.wallText = WallTimeText(now);
  }
  // Both fields must be set before the entry is queued, because from then on the writer shares it.
  e->wallTime = s.wallText;
  e->sequence = s.nextSequence++;
  // Handed to the writer under the lock, so the file gets the rows in sequence order.
  if (s.db) s.writer.Queue(e);
  // Dropping the oldest row here cannot lose it for the file: the writer's shared pointer keeps it
  // alive until written.
  if (s.rows.size() == Journal::RowsInMemory) s.rows.pop_front();
  s.rows.push_back(std::move(e));
}

// Takes no lock, so other threads can go on appending while this one waits.
void Journal::Flush() { S().writer.Flush(); }

std::vector<JournalEntry> Journal::Entries(const JournalFilter& filter) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  std::vector<JournalEntry> out;
  for (const auto& e : s.rows)
    if (filter.Matches(*e)) out.push_back(*e);
  return out;
}

void Journal::Clear() {
  State& s = S();
  std::lock_guard lock(s.mutex);
  s.rows.clear();
}

bool Journal::ReadFile(const std::filesystem::path& file, const JournalFilter& filter,
                       std::vector<JournalEntry>& out) {
  sqlite3* db = nullptr;
  sqlite3_stmt* st = nullptr;
  // The checks short-circuit, and the read-only flag keeps SQLite from creating a missing
  // database.
  bool ok = std::filesystem::is_regular_file(file) &&
            sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_prepare_v2(db,
                               "SELECT sequence, virtual_time, wall_time, service, call, name, payload"
                               " FROM journal ORDER BY sequence",
                               -1, &st, nullptr) == SQLITE_OK;
  if (!ok) {
    Debug::LogError("Journal: cannot read " + file.string() + (db ? std::string(": ") + sqlite3_errmsg(db) : ""));
    sqlite3_close(db);
    return false;
  }
  while (sqlite3_step(st) == SQLITE_ROW) {
    // The sequence here is the file's own, which counts across runs, unlike the per-process number
    // Entries returns.
    JournalEntry e{sqlite3_column_int64(st, 0), sqlite3_column_double(st, 1), Text(st, 2), Text(st, 3),
                   Text(st, 4), Text(st, 5), ReadStoredPayload(Text(st, 6))};
    if (filter.Matches(e)) out.push_back(std::move(e));
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return true;
}

std::string Journal::FormatTable(const std::vector<JournalEntry>& rows) {
  std::vector<std::vector<std::string>> cells{{"seq", "time", "service", "call", "name", "payload"}};
  for (const JournalEntry& e : rows) {
    std::ostringstream t;
    t.setf(std::ios::fixed);
    t.precision(3);
    t << e.virtualTime;
    // dump() throws on invalid UTF-8; rows from Append and ReadFile have already been escaped.
    cells.push_back({std::to_string(e.sequence), t.str(), e.service, e.call, e.name, e.payload.dump()});
  }
  std::vector<size_t> width(cells.front().size(), 0);
  for (const auto& row : cells)
    for (size_t i = 0; i < row.size(); ++i) width[i] = std::max(width[i], row[i].size());
  std::string out;
  for (const auto& row : cells) {
    for (size_t i = 0; i < row.size(); ++i) {
      out += row[i];
      // Pads to the widest cell plus two spaces: "AdMob" (5) under a width of 17 gets 14. Widths
      // count bytes, and the last column gets no padding.
      if (i + 1 < row.size()) out += std::string(width[i] - row[i].size() + 2, ' ');
    }
    out += '\n';
  }
  return out;
}

std::string Journal::FormatJsonLines(const std::vector<JournalEntry>& rows) {
  std::string out;
  // dump() without an indent escapes line breaks inside strings, so each row stays on one line.
  for (const JournalEntry& e : rows)
    out += nlohmann::json{{"sequence", e.sequence},  {"virtualTime", e.virtualTime}, {"wallTime", e.wallTime},
                          {"service", e.service},    {"call", e.call},               {"name", e.name},
                          {"payload", e.payload}}
               .dump() +
           "\n";
  return out;
}

}  // namespace tf
