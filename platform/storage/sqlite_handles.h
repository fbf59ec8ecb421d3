#pragma once
// Owning handles for SQLite connections and statements.

#include <sqlite3.h>

#include <memory>

namespace tf {

// close_v2 defers the close until the last statement is finalized, so members may go in any order.
struct CloseDatabase {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

/// Prepares `sql` on `db`; null on an error (sqlite3_errmsg(db) says which). `flags` is
/// SQLITE_PREPARE_PERSISTENT for statements kept for the life of the connection.
inline Statement Prepare(sqlite3* db, const char* sql, unsigned flags = 0) {
  sqlite3_stmt* raw = nullptr;
  sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
  return Statement(raw);
}

}  // namespace tf
