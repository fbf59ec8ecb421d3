#pragma once
// JSON from files and servers the program does not control: parsed without exceptions and refused
// when it nests deeper than the program's own files ever do, because printing or walking such a
// value recurses once per level.

#include <string_view>

#include <nlohmann/json.hpp>

namespace tf {

/// Nesting the program's own JSON never exceeds.
inline constexpr int MaxJsonNesting = 64;

/// `text` parsed; a discarded value when it is not JSON (numbers beyond a double included) or
/// nests deeper than `maxDepth`. Any thread.
nlohmann::json ParseBoundedJson(std::string_view text, int maxDepth = MaxJsonNesting);

}  // namespace tf
