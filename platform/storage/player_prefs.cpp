#include "platform/storage/player_prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <variant>

#include "platform/engine/debug.h"
#include "platform/storage/prefs_writer.h"
#include "platform/storage/sqlite_handles.h"
#include "platform/storage/wal_checkpointer.h"

namespace tf {
namespace {

namespace fs = std::filesystem;

using Value = PrefsValue;
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind INTEGER NOT NULL, value)";
// What pragma_table_info reports for the table above, as built by kDescribeTable.
constexpr const char* kExpectedColumns = "key TEXT 0 1, kind INTEGER 1 0, value  0 0";
constexpr const char* kDescribeTable =
    "SELECT group_concat(name || ' ' || upper(type) || ' ' || \"notnull\" || ' ' || pk, ', ') "
    "FROM (SELECT * FROM pragma_table_info('prefs') ORDER BY cid)";

// Two locks, so that neither a read nor a write ever waits for the file: `state` is held around
// the map and the writer (a change is handed to the writer's queue under it, so the file gets the
// changes in the order the map did), `lifecycle` by Open, Close and Save, which wait for the file.
// Open and Close hold both, `lifecycle` first.
struct Store {
  std::mutex lifecycle;
  std::mutex state;
  std::unordered_map<std::string, Value> values;  // changed and read with `state` held
  std::unique_ptr<PrefsWriter> writer;            // null while memory-only; changed with both held
};

Store& TheStore() {
  static Store store;
  return store;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

fs::path WithSuffix(fs::path path, const std::string& suffix) { return path += suffix; }

bool Taken(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

// Runs `sql` and returns the first column of its first row ("" for no row or NULL), or the
// SQLite result code when preparing or stepping fails.
std::variant<std::string, int> QueryText(sqlite3* db, const char* sql) {
  Statement statement = Prepare(db, sql);
  if (!statement) return sqlite3_errcode(db);
  int rc = sqlite3_step(statement.get());
  if (rc == SQLITE_DONE) return std::string();
  if (rc != SQLITE_ROW) return sqlite3_errcode(db);
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
  return std::string(text ? text : "");
}

struct Inspection {
  enum Verdict { kHealthy, kCorrupt, kUnusable } verdict = kHealthy;
  std::string problem;
};

// Decides whether an opened file can be used as it is. Reads only: a corrupt file must reach
// its .corrupt copy with the bytes it had.
Inspection Inspect(sqlite3* db) {
  auto failure = [db](int rc) {
    bool corrupt = rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
    return Inspection{corrupt ? Inspection::kCorrupt : Inspection::kUnusable, sqlite3_errmsg(db)};
  };
  auto check = QueryText(db, "PRAGMA quick_check(1)");
  if (auto* rc = std::get_if<int>(&check)) return failure(*rc);
  if (std::string& result = std::get<std::string>(check); result != "ok") {
    std::replace(result.begin(), result.end(), '\n', ' ');  // the report is one log line
    return {Inspection::kCorrupt, "quick_check failed: " + result};
  }
  auto columns = QueryText(db, kDescribeTable);
  if (auto* rc = std::get_if<int>(&columns)) return failure(*rc);
  const std::string& described = std::get<std::string>(columns);
  if (described == kExpectedColumns) return {};
  if (!described.empty()) return {Inspection::kCorrupt, "wrong schema: prefs has (" + described + ")"};
  // No prefs table: a new, empty file is fine; a database full of something else is not ours.
  auto objects = QueryText(db, "SELECT count(*) FROM sqlite_schema");
  if (auto* rc = std::get_if<int>(&objects)) return failure(*rc);
  if (std::get<std::string>(objects) != "0") return {Inspection::kCorrupt, "wrong schema: no prefs table"};
  return {};
}

// Renames the file (and its write-ahead log, which belongs to it) to the first free
// <file>.corrupt, .corrupt-2, ...: an older copy is never overwritten.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  fs::path target;
  for (int n = 1;; ++n) {
    target = WithSuffix(file, n == 1 ? ".corrupt" : ".corrupt-" + std::to_string(n));
    if (!Taken(target) && !Taken(WithSuffix(target, "-wal"))) break;
  }
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    error = ec.message();
    return std::nullopt;
  }
  // A log left beside the new file would be replayed into it.
  if (Taken(WithSuffix(file, "-wal"))) fs::rename(WithSuffix(file, "-wal"), WithSuffix(target, "-wal"), ec);
  if (ec) {
    error = "moved the file but not its log: " + ec.message();
    return std::nullopt;
  }
  fs::remove(WithSuffix(file, "-shm"), ec);  // only an index of the log; SQLite rebuilds it
  return target;
}

bool Execute(sqlite3* db, const char* sql) {
  return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::optional<std::unordered_map<std::string, Value>> Load(sqlite3* db, const fs::path& file) {
  std::unordered_map<std::string, Value> values;
  Statement select = Prepare(db, "SELECT key, kind, value FROM prefs");
  if (!select) return std::nullopt;
  sqlite3_stmt* row = select.get();
  int rc;
  while ((rc = sqlite3_step(row)) == SQLITE_ROW) {
    auto text = [row](int column) {
      const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
      return std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(row, column)));
    };
    std::string key = text(0);
    switch (sqlite3_column_int(row, 1)) {
      case kInt: values[key] = static_cast<int>(sqlite3_column_int64(row, 2)); break;
      case kFloat:
        // SQLite stores a bound NaN as NULL.
        values[key] = sqlite3_column_type(row, 2) == SQLITE_NULL
                          ? std::numeric_limits<float>::quiet_NaN()
                          : static_cast<float>(sqlite3_column_double(row, 2));
        break;
      case kString: values[key] = text(2); break;
      default:
        Debug::LogWarning("PlayerPrefs: skipping key '" + key + "' in " + Quoted(file) +
                          ": unknown kind " + std::to_string(sqlite3_column_int(row, 1)));
    }
  }
  if (rc != SQLITE_DONE) return std::nullopt;
  return values;
}

// Writes what is left, closes the file and empties the store.
void CloseLocked(Store& store) {
  store.writer.reset();
  store.values.clear();
}

// What a file that cannot be opened for writing holds (a read-only or full disk): the player
// keeps the progress stored there rather than starting as a fresh installation.
std::optional<std::unordered_map<std::string, Value>> ReadOnly(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) return std::nullopt;
  sqlite3* raw = nullptr;
  const std::string uri = "file:" + file.string() + "?immutable=1";
  int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  Database db(raw);
  if (rc != SQLITE_OK || Inspect(raw).verdict != Inspection::kHealthy) return std::nullopt;
  return Load(raw, file);
}

// Opens `file` into the store (which is closed and empty). A corrupt file is moved aside once
// and replaced by a new one; `mayMoveAside` stops a second round.
bool OpenLocked(Store& store, const fs::path& file, bool mayMoveAside) {
  auto fail = [&store, &file](const std::string& why) {
    if (auto stored = ReadOnly(file)) {
      Debug::LogError("PlayerPrefs: cannot write " + Quoted(file) + ": " + why +
                      "; playing with the settings stored there, changes are kept in memory only");
      store.values = std::move(*stored);
    } else {
      Debug::LogError("PlayerPrefs: cannot open " + Quoted(file) + ": " + why + "; settings are kept in memory only");
    }
    return false;
  };
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  Database connection(raw);
  sqlite3* db = raw;
  if (rc != SQLITE_OK) return fail(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  sqlite3_busy_timeout(db, 1000);

  Inspection inspection = Inspect(db);
  const bool corrupt = inspection.verdict == Inspection::kCorrupt;
  if (inspection.verdict == Inspection::kUnusable || (corrupt && !mayMoveAside)) return fail(inspection.problem);
  if (corrupt) {
    // Closing would otherwise checkpoint the log into the damaged file and change its bytes.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    connection.reset();
    std::string moveError;
    std::optional<fs::path> copy = MoveAside(file, moveError);
    if (!copy) {
      Debug::LogError("PlayerPrefs: " + Quoted(file) + " is corrupt (" + inspection.problem +
                      ") and could not be moved aside (" + moveError +
                      "); settings are kept in memory only");
      return false;
    }
    Debug::LogError("PlayerPrefs: " + Quoted(file) + " is corrupt (" + inspection.problem +
                    "); moved it to " + Quoted(*copy) + " and started an empty store");
    return OpenLocked(store, file, false);
  }

  // WAL with synchronous=NORMAL: a commit is in the log (the OS's cache) as soon as it is made, so
  // a killed process loses nothing the writer had committed; only power loss can drop the last
  // commits before a checkpoint.
  auto mode = QueryText(db, "PRAGMA journal_mode=WAL");
  if (!std::holds_alternative<std::string>(mode) || std::get<std::string>(mode) != "wal") {
    return fail(std::string("cannot switch to WAL mode: ") + sqlite3_errmsg(db));
  }
  // The log is moved into the file beside the writer (see WalCheckpointer), which also bounds
  // its size; within that bound its file keeps its length when the log starts over.
  const WalCheckpointerDef checkpoints;
  if (!Execute(db, "PRAGMA synchronous=NORMAL") || !Execute(db, "PRAGMA wal_autocheckpoint=0") ||
      !WalCheckpointer::KeepLogFile(db, checkpoints) || !Execute(db, kCreateTable)) {
    return fail(sqlite3_errmsg(db));
  }
  auto values = Load(db, file);
  if (!values) return fail(sqlite3_errmsg(db));
  std::string error;
  auto writer = PrefsWriter::Start(std::move(connection), file, checkpoints, error);
  if (!writer) return fail(error);

  store.values = std::move(*values);
  store.writer = std::move(writer);
  return true;
}

void Set(const std::string& key, Value value) {
  Store& store = TheStore();
  std::lock_guard locked(store.state);
  if (store.writer) store.writer->queue().Push({PrefsChange::Op::kUpsert, 1, key, value});
  store.values.insert_or_assign(key, std::move(value));
}

void SetAll(std::initializer_list<std::pair<std::string, int>> values) {
  Store& store = TheStore();
  std::lock_guard locked(store.state);
  if (store.writer) store.writer->queue().PushGroup(values);
  for (const auto& [key, value] : values) store.values.insert_or_assign(key, value);
}

template <typename T>
T Get(const std::string& key, const T& defaultValue) {
  Store& store = TheStore();
  std::lock_guard locked(store.state);
  auto found = store.values.find(key);
  if (found == store.values.end()) return defaultValue;
  const T* value = std::get_if<T>(&found->second);
  return value ? *value : defaultValue;
}

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& file) {
  Store& store = TheStore();
  std::lock_guard lifecycle(store.lifecycle);
  std::lock_guard locked(store.state);
  CloseLocked(store);
  return OpenLocked(store, file, true);
}

void PlayerPrefs::Close() {
  Store& store = TheStore();
  std::lock_guard lifecycle(store.lifecycle);
  std::lock_guard locked(store.state);
  CloseLocked(store);
}

bool PlayerPrefs::IsOpen() {
  Store& store = TheStore();
  std::lock_guard locked(store.state);
  return store.writer != nullptr;
}

void PlayerPrefs::SetInt(const std::string& key, int value) { Set(key, value); }
void PlayerPrefs::SetInts(std::initializer_list<std::pair<std::string, int>> values) { SetAll(values); }
int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return Get(key, defaultValue); }
void PlayerPrefs::SetFloat(const std::string& key, float value) { Set(key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) { return Get(key, defaultValue); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Get(key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) {
  Store& store = TheStore();
  std::lock_guard locked(store.state);
  return store.values.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  Store& store = TheStore();
  std::lock_guard locked(store.state);
  if (store.writer) store.writer->queue().Push({PrefsChange::Op::kErase, 1, key, {}});
  store.values.erase(key);
}

void PlayerPrefs::DeleteAll() {
  Store& store = TheStore();
  std::lock_guard locked(store.state);
  if (store.writer) store.writer->queue().Push({PrefsChange::Op::kEraseAll, 1, {}, {}});
  store.values.clear();
}

void PlayerPrefs::Save() {
  Store& store = TheStore();
  // Close, which destroys the writer, cannot run meanwhile; reads and writes go on while Save
  // waits for the file.
  std::lock_guard lifecycle(store.lifecycle);
  PrefsWriter* writer = nullptr;
  {
    std::lock_guard locked(store.state);
    writer = store.writer.get();
  }
  if (writer) writer->Save();
}

}  // namespace tf
