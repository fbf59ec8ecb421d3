#pragma once
// The journal: every call the outside-service stand-ins receive (events, revenue, consent
// signals, ad requests and shows, fetches) in one append-only table, in <data-dir>/journal.sqlite
// for people (`tinyfixes journal`), and its most recent rows in memory for tests.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tf {

struct JournalEntry {
  std::int64_t sequence = 0;
  /// Service clock seconds (virtual in headless runs).
  double virtualTime = 0;
  /// UTC, ISO 8601; for people only, never for tests.
  std::string wallTime;
  std::string service;  // "FirebaseAnalytics", "AppMetrica", "AdMob"...
  std::string call;     // "LogEvent", "LoadInterstitial"...
  std::string name;     // the event, key or ad unit the call is about; may be empty
  nlohmann::json payload;
};

struct JournalFilter {
  std::optional<std::string> service;
  std::optional<std::string> call;
  std::optional<std::string> name;
  bool Matches(const JournalEntry& entry) const;
};

class Journal {
 public:
  /// Rows kept in memory: the newest this many, far more than any test records, so that a long
  /// session's journal does not grow the heap without end. The file keeps them all.
  static constexpr std::size_t RowsInMemory = 4096;

  /// Appends to `file` from now on (created if missing; earlier runs' rows stay). False and one
  /// error line when it cannot be opened; the journal then stays in memory only. Main thread.
  static bool Open(const std::filesystem::path& file);
  /// Writes the rows not yet in the file, then closes it. Main thread.
  static void Close();
  /// Records one call. Any thread; the row is in memory at once, and the journal's own thread
  /// writes it to the file after the rows recorded before it (Flush waits for that).
  static void Append(const std::string& service, const std::string& call, const std::string& name,
                     nlohmann::json payload = nlohmann::json::object());
  /// Returns once every row recorded before the call is in the file (at once without a file).
  /// Any thread.
  static void Flush();
  /// Rows recorded by this process since the last Clear (the newest RowsInMemory of them),
  /// oldest first. Any thread.
  static std::vector<JournalEntry> Entries(const JournalFilter& filter = {});
  /// Forgets the in-memory rows (tests); the file keeps its rows. Any thread.
  static void Clear();
  /// Reads every row of a journal file; false and one error line when it cannot be read.
  static bool ReadFile(const std::filesystem::path& file, const JournalFilter& filter, std::vector<JournalEntry>& out);
  /// Rows as an aligned text table (one header line, one line per row).
  static std::string FormatTable(const std::vector<JournalEntry>& rows);
  /// Rows as JSON lines.
  static std::string FormatJsonLines(const std::vector<JournalEntry>& rows);
};

}  // namespace tf
