#pragma once
// What the journal finds at its path before it opens: its own file, another program's database,
// or a write-ahead log that SQLite would replay into the journal whether it belongs to it or not.

#include <cstdint>
#include <filesystem>

namespace tf {

/// Marks a file as this program's journal, so that another program's database at the same path
/// is never written into.
inline constexpr int kJournalApplicationId = 0x54464A4C;  // "TFJL"
/// Rows kept across runs; older ones are dropped when the journal is opened.
inline constexpr std::int64_t kJournalKeptRows = 200000;

/// Leaves at `file` nothing but this program's journal, with only a write-ahead log that belongs
/// to it, or nothing at all. Another program's database is renamed to `<file>.foreign` (then
/// `.foreign2`...), a log that would lose or change rows if replayed to `<file>.stray-wal` (then
/// `.stray2-wal`...), each with one error line; their bytes are kept as they were. A log left by a
/// crash, or in use by another process, stays to be replayed. Main thread, before opening `file`.
void ClaimJournalPath(const std::filesystem::path& file);

/// True when `file` is a journal of this program (marked, or holding only the journal table as
/// journals did before the mark) or an empty database. Reads through a log beside it.
bool IsJournalFile(const std::filesystem::path& file);

}  // namespace tf
