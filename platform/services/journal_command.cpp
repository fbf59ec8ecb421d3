/*
 * Reads a data directory's journal through Journal::ReadFile and writes the matching rows to the
 * given stream in one of two formats.
 */
#include "platform/services/journal_command.h"

#include <utility>
#include <vector>

#include "platform/services/journal.h"

namespace tf {

int RunJournalCommand(const std::filesystem::path& dataDir, std::optional<std::string> service,
                      std::optional<std::string> name, bool json, std::ostream& out) {
  // `call` stays unset, so rows of every call pass.
  JournalFilter filter;
  filter.service = std::move(service);
  filter.name = std::move(name);
  std::vector<JournalEntry> rows;
  if (!Journal::ReadFile(dataDir / "journal.sqlite", filter, rows)) return 1;
  out << (json ? Journal::FormatJsonLines(rows) : Journal::FormatTable(rows));
  return 0;
}

}  // namespace tf
