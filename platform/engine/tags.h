#pragma once
// The project's tag list. Content and code may only use tags from it.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tf {

class Tags {
 public:
  static bool IsDefined(std::string_view tag);
  /// Adds tags to the list (the built-in ones are always there).
  static void Define(const std::vector<std::string>& tags);
  /// Reads {"tags": [...]} from `file`; false and an error line when unreadable.
  static bool Load(const std::filesystem::path& file);
};

}  // namespace tf
