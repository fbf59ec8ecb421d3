#pragma once
// `tinyfixes journal`: prints the stand-ins' journal of a data directory, optionally filtered.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

namespace tf {

/// Prints the rows of <dataDir>/journal.sqlite whose service and name match the given filters
/// (absent: any), as an aligned table or, with `json`, as JSON lines. Returns 0, or 1 with one
/// error line on the console when the journal cannot be read. Main thread.
int RunJournalCommand(const std::filesystem::path& dataDir, std::optional<std::string> service,
                      std::optional<std::string> name, bool json, std::ostream& out);

}  // namespace tf
