#pragma once
// What the journal keeps of the texts it is handed: the bytes as they came, in a form that always
// reads back. Stand-ins pass on texts from outside (installation ids, paths, remote values) that
// need not be UTF-8, and JSON text must be.

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tf {

/// `text` with every byte that is not part of valid UTF-8 written as "\xNN" (and a backslash
/// that would read as such an escape doubled), so that the original bytes can be told apart.
std::string EscapeInvalidUtf8(std::string_view text);
/// `value` with EscapeInvalidUtf8 applied to every string and object key, however deep (strings
/// that are valid UTF-8 are left as they are, not copied).
nlohmann::json EscapeInvalidUtf8InJson(nlohmann::json value);
/// Parses a stored payload; a text that is not JSON, or nests deeper than `maxDepth`, comes back
/// as a JSON string of that text, so that printing it can neither fail nor recurse deeply.
nlohmann::json ReadStoredPayload(const std::string& text, int maxDepth = 64);

}  // namespace tf
