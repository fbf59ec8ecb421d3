#pragma once
// LevelList: a remote level order as it travels: {"caseNumber": 2, "levels": ["A", "B"]}.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LevelList {
  std::int32_t caseNumber = 1;
  std::vector<std::string> levels;

  /// Decodes `text`; nullopt (and `error` says why) when it is not a JSON object of this shape.
  /// Members other than these two are ignored; a text without "levels" gives an empty list.
  static std::optional<LevelList> FromJson(const std::string& text, std::string* error = nullptr);
};
