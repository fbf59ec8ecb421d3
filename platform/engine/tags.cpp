/*
 * Holds the process-wide set of known tags, which starts with built-in names and grows through
 * Define and Load. Nothing here removes a tag, and adding one twice has no effect.
 */
#include "platform/engine/tags.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/engine/debug.h"

namespace tf {
namespace {
// The transparent comparator lets IsDefined look up a string_view without building a string.
std::set<std::string, std::less<>>& List() {
  static std::set<std::string, std::less<>> tags{"Untagged", "Respawn", "Finish", "EditorOnly",
                                                 "MainCamera", "Player", "GameController"};
  return tags;
}
}  // namespace

bool Tags::IsDefined(std::string_view tag) { return List().count(tag) > 0; }

void Tags::Define(const std::vector<std::string>& tags) { List().insert(tags.begin(), tags.end()); }

bool Tags::Load(const std::filesystem::path& file) {
  std::error_code error;
  std::ifstream in;
  if (std::filesystem::is_regular_file(file, error)) in.open(file);
  if (!in.is_open()) {
    Debug::LogError(file.string() + ": cannot read the tag list");
    return false;
  }
  // With exceptions turned off, malformed text yields a discarded value, which the next check
  // reports.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.contains("tags") || !doc["tags"].is_array()) {
    Debug::LogError(file.string() + ": expected {\"tags\": [text...]}");
    return false;
  }
  // Entries that are not texts are skipped silently, and the load still succeeds.
  for (const auto& t : doc["tags"])
    if (t.is_string()) List().insert(t.get<std::string>());
  return true;
}

}  // namespace tf
