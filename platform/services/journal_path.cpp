#include "platform/services/journal_path.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/engine/debug.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
  fs::path out = file;
  out += suffix;
  return out;
}

// `tag`, or `tag` numbered from 2, such that `file` + it + `suffix` names nothing yet.
std::string FreeTag(const fs::path& file, const std::string& tag, const std::string& suffix) {
  std::string out = tag;
  for (int n = 2; fs::exists(WithSuffix(file, out + suffix)); ++n) out = tag + std::to_string(n);
  return out;
}

void MoveFileAside(const fs::path& file, const std::string& why) {
  fs::path aside = WithSuffix(file, FreeTag(file, ".foreign", ""));
  std::error_code error;
  fs::rename(file, aside, error);
  for (const char* companion : {"-wal", "-shm"}) {
    fs::path from = WithSuffix(file, companion);
    if (fs::exists(from)) fs::rename(from, WithSuffix(aside, companion), error);
  }
  Debug::LogError("Journal: " + file.string() + " " + why + "; kept as " + aside.string() + ", a new journal starts");
}

void MoveLogAside(const fs::path& file, const std::string& why) {
  const std::string tag = FreeTag(file, ".stray", "-wal");
  const fs::path aside = WithSuffix(file, tag + "-wal");
  std::error_code error;
  fs::rename(WithSuffix(file, "-wal"), aside, error);
  // The index only describes the log it was built for; it goes with it.
  const fs::path shm = WithSuffix(file, "-shm");
  if (fs::exists(shm)) fs::rename(shm, WithSuffix(file, tag + "-shm"), error);
  Debug::LogError("Journal: the write-ahead log beside " + file.string() + " " + why + "; kept as " + aside.string() +
                  ", the journal opens without it");
}

// A connection in WAL mode holds a shared lock on the database's lock bytes for as long as it is
// open (sqlite.org/fileformat.html, "the lock-byte page"); a process that has the journal open
// owns the log beside it, and SQLite shares it correctly.
bool InUseByAnotherProcess(const fs::path& file) {
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = 0x40000000;  // the pending byte, then the reserved byte and the shared range
  probe.l_len = 512;
  bool locked = ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  ::close(fd);
  return locked;
}

// A scratch folder for copies, removed with everything in it.
class Scratch {
 public:
  Scratch() {
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "tinyfixes-journal-XXXXXX").string();
    if (!error && ::mkdtemp(pattern.data())) dir_ = pattern;
  }
  ~Scratch() {
    std::error_code error;
    if (!dir_.empty()) fs::remove_all(dir_, error);
  }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  const fs::path& Dir() const { return dir_; }

 private:
  fs::path dir_;
};

std::int64_t QueryInt(sqlite3* db, const std::string& sql, std::int64_t fallback) {
  sqlite3_stmt* st = nullptr;
  std::int64_t value = fallback;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    value = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return value;
}

// Rows of `alone` that `merged` lost or changed, trimmed rows aside; -1 when it cannot tell.
std::int64_t LostRows(sqlite3* merged, const fs::path& alone) {
  sqlite3_stmt* st = nullptr;
  bool attached = sqlite3_prepare_v2(merged, "ATTACH ? AS alone", -1, &st, nullptr) == SQLITE_OK &&
                  sqlite3_bind_text(st, 1, alone.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
                  sqlite3_step(st) == SQLITE_DONE;
  sqlite3_finalize(st);
  if (!attached) return -1;
  // Before its first checkpoint even the journal's table is only in the log.
  if (QueryInt(merged, "SELECT count(*) FROM alone.sqlite_master WHERE name = 'journal'", -1) == 0) return 0;
  return QueryInt(merged,
                  "SELECT count(*) FROM alone.journal a LEFT JOIN main.journal m ON m.sequence = a.sequence"
                  " WHERE (m.sequence IS NULL AND a.sequence > (SELECT coalesce(max(sequence), 0) FROM main.journal) - " +
                      std::to_string(kJournalKeptRows) +
                      ") OR (m.sequence IS NOT NULL AND (a.run, a.run_sequence, a.virtual_time, a.wall_time, a.service,"
                      " a.call, a.name, a.payload) IS NOT (m.run, m.run_sequence, m.virtual_time, m.wall_time,"
                      " m.service, m.call, m.name, m.payload))",
                  -1);
}

enum class Pair { Sound, ForeignFile, StrayLog };
struct Verdict {
  Pair pair;
  std::string why;
};

// Replays the log into a copy of the file and compares the copy with the file alone: a log that
// belongs to the file only adds rows (the journal appends, and trims only at open).
Verdict CheckLog(const fs::path& file) {
  Scratch scratch;
  const fs::path alone = scratch.Dir() / "alone.sqlite", merged = scratch.Dir() / "merged.sqlite";
  std::error_code error;
  if (scratch.Dir().empty() || !fs::copy_file(file, alone, error) || !fs::copy_file(file, merged, error) ||
      !fs::copy_file(WithSuffix(file, "-wal"), WithSuffix(merged, "-wal"), error))
    return {Pair::StrayLog, "could not be checked (no room for a copy)"};
  if (!IsJournalFile(alone)) return {Pair::ForeignFile, "is not a journal of this program"};
  // SQLite would delete a log beside an empty file unread; no journal leaves one there.
  if (fs::file_size(alone) == 0) return {Pair::StrayLog, "lies beside an empty file"};

  sqlite3* db = nullptr;
  std::int64_t lost = -1;
  std::string check;
  if (sqlite3_open_v2(merged.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW &&
        sqlite3_column_text(st, 0))
      check = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    if (check == "ok") lost = LostRows(db, alone);
  }
  sqlite3_close(db);
  if (check != "ok") return {Pair::StrayLog, "does not replay into a sound database"};
  if (!IsJournalFile(merged)) return {Pair::StrayLog, "would turn it into another program's database"};
  if (lost != 0) return {Pair::StrayLog, "would lose or change rows already in it"};
  return {Pair::Sound, ""};
}

}  // namespace

bool IsJournalFile(const fs::path& file) {
  sqlite3* db = nullptr;
  bool ours = false;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    std::int64_t applicationId = QueryInt(db, "PRAGMA application_id", -1);
    // A journal from before the mark holds exactly the journal table.
    std::string tables;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT group_concat(name) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'", -1, &st,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
      tables = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    ours = applicationId == kJournalApplicationId || (applicationId == 0 && (tables == "journal" || tables.empty()));
  }
  sqlite3_close(db);
  return ours;
}

void ClaimJournalPath(const fs::path& file) {
  const fs::path wal = WithSuffix(file, "-wal");
  if (!fs::exists(file)) {
    // A log without its database would be replayed into the new journal.
    if (fs::exists(wal)) MoveFileAside(file, "is missing but its write-ahead log is there");
    return;
  }
  if (!fs::is_regular_file(file)) return MoveFileAside(file, "is not a file");
  // An empty log replays nothing (readers of the journal leave one).
  std::error_code error;
  if (fs::file_size(wal, error) > 0 && !error && !InUseByAnotherProcess(file)) {
    // Left by a crash between a write and its checkpoint, or put there by something else.
    Verdict verdict = CheckLog(file);
    if (verdict.pair == Pair::ForeignFile) MoveFileAside(file, verdict.why);
    if (verdict.pair == Pair::StrayLog) MoveLogAside(file, verdict.why);
    return;
  }
  if (fs::file_size(file) > 0 && !IsJournalFile(file)) MoveFileAside(file, "is not a journal of this program");
}

}  // namespace tf
