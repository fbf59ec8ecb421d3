#include "platform/storage/prefs_writer.h"

#include <algorithm>
#include <utility>

#include "platform/engine/debug.h"
#include "platform/storage/thread_priority.h"
#include "platform/storage/wal_checkpointer.h"

namespace tf {
namespace {

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string Describe(const PrefsChange& change) {
  switch (change.op) {
    case PrefsChange::Op::kUpsert: return "store key '" + change.key + "'";
    case PrefsChange::Op::kErase: return "delete key '" + change.key + "'";
    case PrefsChange::Op::kEraseAll: break;
  }
  return "delete all keys";
}

}  // namespace

std::unique_ptr<PrefsWriter> PrefsWriter::Start(Database db, std::filesystem::path file,
                                                const WalCheckpointerDef& checkpoints, std::string& error) {
  sqlite3* raw = db.get();
  const unsigned kept = SQLITE_PREPARE_PERSISTENT;
  Statements s;
  // An update in place where the key exists: one page in the log per write, where a replace (a
  // delete and an insert) also rewrites the key's index entry.
  s.upsert = Prepare(raw,
                     "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                     "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                     kept);
  s.erase = Prepare(raw, "DELETE FROM prefs WHERE key = ?1", kept);
  s.eraseAll = Prepare(raw, "DELETE FROM prefs", kept);
  s.begin = Prepare(raw, "BEGIN IMMEDIATE", kept);
  s.commit = Prepare(raw, "COMMIT", kept);
  // Outside a transaction a savepoint begins one, and its release commits it.
  s.savepoint = Prepare(raw, "SAVEPOINT together", kept);
  s.release = Prepare(raw, "RELEASE together", kept);
  s.rollbackTo = Prepare(raw, "ROLLBACK TO together", kept);
  if (!s.upsert || !s.erase || !s.eraseAll || !s.begin || !s.commit || !s.savepoint || !s.release ||
      !s.rollbackTo) {
    error = sqlite3_errmsg(raw);
    return nullptr;
  }
  return std::unique_ptr<PrefsWriter>(new PrefsWriter(std::move(db), std::move(file), checkpoints, std::move(s)));
}

PrefsWriter::PrefsWriter(Database db, std::filesystem::path file, const WalCheckpointerDef& checkpoints,
                         Statements statements)
    : file_(std::move(file)), db_(std::move(db)), statements_(std::move(statements)) {
  checkpointer_ = std::make_unique<WalCheckpointer>(file_, checkpoints, writes_);
  sqlite3_wal_hook(
      db_.get(),
      [](void* checkpointer, sqlite3*, const char*, int pages) {
        static_cast<WalCheckpointer*>(checkpointer)->LogWritten(pages);
        return SQLITE_OK;
      },
      checkpointer_.get());
  thread_ = std::thread([this] { Loop(); });
}

PrefsWriter::~PrefsWriter() {
  queue_.Stop();
  thread_.join();
  // The checkpointer's thread may be waiting for `writes_`, so it is stopped with the lock free.
  sqlite3_wal_hook(db_.get(), nullptr, nullptr);
  checkpointer_.reset();
  std::lock_guard writes(writes_);
  CheckpointLocked();
}

void PrefsWriter::Save() {
  queue_.WaitForWritten();
  const auto passes = checkpointer_->HoldPasses();
  std::lock_guard writes(writes_);
  CheckpointLocked();
}

void PrefsWriter::Loop() {
  RunAs(kBackgroundPolicy);
  std::vector<PrefsChange> batch;
  while (queue_.Take(batch)) {
    WriteBatch(batch);
    queue_.Written();
  }
}

void PrefsWriter::WriteBatch(const std::vector<PrefsChange>& batch) {
  std::lock_guard writes(writes_);
  sqlite3* db = db_.get();
  // Everything that arrived together goes into one transaction: one commit, and one page in the
  // log per key however often it changed. A change that fails is left out and the others go on.
  bool inTransaction = batch.size() > 1 && Run(statements_.begin.get());
  for (size_t i = 0; i < batch.size();) {
    const size_t size = batch[i].groupSize > 1 ? static_cast<size_t>(batch[i].groupSize) : 1;
    if (size == 1) {
      Apply(batch[i], false);
    } else {
      WriteGroup(batch.data() + i, std::min(size, batch.size() - i), inTransaction);
    }
    i += size;
    // Some failures (a full disk, an I/O error) end the whole transaction; the rest of the batch
    // then goes into a new one.
    if (inTransaction && sqlite3_get_autocommit(db)) inTransaction = i < batch.size() && Run(statements_.begin.get());
  }
  if (inTransaction && !Run(statements_.commit.get())) {
    ReportFailure("write the changes");
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  }
}

void PrefsWriter::WriteGroup(const PrefsChange* first, size_t size, bool inTransaction) {
  sqlite3* db = db_.get();
  bool ok = Run(statements_.savepoint.get());
  for (size_t j = 0; ok && j < size; ++j) ok = Apply(first[j], true);
  if (ok && Run(statements_.release.get())) return;
  ReportFailure(Describe(*first) + " (and the keys written with it)");
  if (sqlite3_get_autocommit(db)) return;  // the failure ended the transaction already
  Run(statements_.rollbackTo.get());
  Run(statements_.release.get());
  // A group in a transaction of its own whose commit failed is still open here.
  if (!inTransaction && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool PrefsWriter::Apply(const PrefsChange& change, bool inGroup) {
  sqlite3_stmt* statement = nullptr;
  switch (change.op) {
    case PrefsChange::Op::kUpsert:
      statement = statements_.upsert.get();
      BindText(statement, 1, change.key);
      sqlite3_bind_int(statement, 2, static_cast<int>(change.value.index()));
      if (auto* number = std::get_if<int>(&change.value)) sqlite3_bind_int(statement, 3, *number);
      if (auto* number = std::get_if<float>(&change.value)) sqlite3_bind_double(statement, 3, *number);
      if (auto* text = std::get_if<std::string>(&change.value)) BindText(statement, 3, *text);
      break;
    case PrefsChange::Op::kErase:
      statement = statements_.erase.get();
      BindText(statement, 1, change.key);
      break;
    case PrefsChange::Op::kEraseAll: statement = statements_.eraseAll.get(); break;
  }
  const bool ok = sqlite3_step(statement) == SQLITE_DONE;
  // Built only when the write fails: most writes build no message at all.
  if (!ok) ReportFailure(Describe(change) + (inGroup ? " (and the keys written with it)" : ""));
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return ok;
}

bool PrefsWriter::Run(sqlite3_stmt* statement) {
  const bool ok = sqlite3_step(statement) == SQLITE_DONE;
  sqlite3_reset(statement);
  return ok;
}

void PrefsWriter::ReportFailure(const std::string& what) {
  if (std::exchange(failureReported_, true)) return;
  Debug::LogError("PlayerPrefs: could not " + what + " in '" + file_.string() + "': " + sqlite3_errmsg(db_.get()) +
                  "; settings changed from now on are kept in memory only (further failures are not reported)");
}

void PrefsWriter::CheckpointLocked() {
  int rc = sqlite3_wal_checkpoint_v2(db_.get(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Debug::LogError("PlayerPrefs: could not save '" + file_.string() + "': " + sqlite3_errmsg(db_.get()));
  }
}

}  // namespace tf
