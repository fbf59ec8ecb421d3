#pragma once
// Rich-text markup of UI texts: <b>..</b>, <i>..</i>, <color=#RRGGBB[AA]>..</color> (or a
// colour name: white, black, red, green, blue, yellow, orange), <size=N>..</size>. Tags nest;
// a closing tag ends the innermost open tag of its kind. Anything that is not a well-formed tag
// of these kinds, unmatched closings included, is kept as plain text, as players expect.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"

namespace tf {

struct TextRun {
  std::string text;
  bool bold = false;
  bool italic = false;
  /// Unset: the text's own colour.
  std::optional<Color> color;
  /// 0: the text's own font size.
  int size = 0;
  bool operator==(const TextRun&) const = default;
};

/// Splits `markup` into runs of equal style; adjacent runs always differ in style.
std::vector<TextRun> ParseRichText(std::string_view markup);
/// The text without its tags.
std::string StripRichText(std::string_view markup);

}  // namespace tf
