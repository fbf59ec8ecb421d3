/*
 * Makes text and JSON printable whatever bytes they hold, by turning each byte that is not part of
 * valid UTF-8 into a visible \xNN escape. One sequence checker drives both the validity test and
 * the escaping, so the two agree on what is valid. The JSON version applies the same escaping to
 * every string and object key, and stored payloads that do not parse come back as escaped text.
 */
#include "platform/services/journal_text.h"

#include "platform/engine/bounded_json.h"

#include <cstdio>
#include <vector>

namespace tf {
namespace {

// Length of the valid UTF-8 sequence at `i`, or 0 when the byte there does not start one.
size_t ValidSequenceAt(std::string_view s, size_t i) {
  // Plain char may be signed, which would make bytes from 0x80 up negative and break the range
  // checks below.
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  if (b < 0x80) return 1;
  // C0, C1 and F5 to FF start no valid sequence and get length 0. A sequence cut off by the end of
  // the text is refused too.
  size_t length = b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3 : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
  if (length == 0 || i + length > s.size()) return 0;
  for (size_t k = 1; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  const unsigned char second = byte(i + 1);
  // For example, E0 80 80 would be an overlong zero and ED A0 80 the surrogate U+D800.
  if ((b == 0xE0 && second < 0xA0) || (b == 0xED && second > 0x9F) || (b == 0xF0 && second < 0x90) ||
      (b == 0xF4 && second > 0x8F))
    return 0;  // overlong forms, surrogates, beyond U+10FFFF
  return length;
}

bool IsValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    size_t n = ValidSequenceAt(s, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

}  // namespace

std::string EscapeInvalidUtf8(std::string_view text) {
  if (IsValidUtf8(text)) return std::string(text);
  std::string out;
  out.reserve(text.size() + 16);
  for (size_t i = 0; i < text.size();) {
    size_t n = ValidSequenceAt(text, i);
    if (n == 0) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[i]));
      out += escape;
      ++i;
    } else {
      // Backslashes are doubled only in text that needs escaping, to tell them from the escapes:
      // the bytes a, \, FF become a\\\xFF. Valid text is returned unchanged, backslashes included.
      if (text[i] == '\\') out += '\\';
      out.append(text.substr(i, n));
      i += n;
    }
  }
  return out;
}

nlohmann::json EscapeInvalidUtf8InJson(nlohmann::json value) {
  // Iterative, so that a deep payload cannot exhaust the stack.
  nlohmann::json out = std::move(value);
  // Pointers into the tree stay valid because a node is replaced only when it is popped, before
  // its children are pushed.
  std::vector<nlohmann::json*> pending{&out};
  while (!pending.empty()) {
    nlohmann::json* node = pending.back();
    pending.pop_back();
    if (node->is_string()) {
      if (const auto& text = node->get_ref<const std::string&>(); !IsValidUtf8(text)) *node = EscapeInvalidUtf8(text);
    } else if (node->is_array()) {
      for (auto& item : *node) pending.push_back(&item);
    } else if (node->is_object()) {
      bool keysValid = true;
      for (const auto& item : node->items()) keysValid = keysValid && IsValidUtf8(item.key());
      // Keys cannot be changed in place, so the object is rebuilt, and only when a key needs it.
      if (!keysValid) {
        nlohmann::json renamed = nlohmann::json::object();
        for (auto& item : node->items()) renamed[EscapeInvalidUtf8(item.key())] = std::move(item.value());
        *node = std::move(renamed);
      }
      for (auto& item : node->items()) pending.push_back(&item.value());
    }
  }
  return out;
}

nlohmann::json ReadStoredPayload(const std::string& text, int maxDepth) {
  nlohmann::json parsed = ParseBoundedJson(text, maxDepth);
  // A payload that fails to parse becomes a JSON string of its text, so the row is still listed.
  if (parsed.is_discarded()) return EscapeInvalidUtf8(std::string_view(text));
  return parsed;
}

}  // namespace tf
