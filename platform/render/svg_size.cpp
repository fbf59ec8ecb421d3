/*
 * Scans the text directly, with no XML parser: the opening tag is cut out, its attributes are
 * looked up by name, and their values are converted to pixel lengths or, failing that, viewBox
 * numbers.
 */
#include "platform/render/svg_size.h"

#include <cstdlib>
#include <string>

namespace tf {
namespace {

// The value of `name="..."` (or '...') inside `tag`; empty when absent.
std::string_view Attribute(std::string_view tag, std::string_view name) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    const bool wordStart = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' || tag[at - 1] == '\r');
    size_t eq = at + name.size();
    while (eq < tag.size() && tag[eq] == ' ') ++eq;
    // A match inside a longer name is passed over: "stroke-width" has '-' before "width", so the
    // search resumes one character on.
    if (!wordStart || eq >= tag.size() || tag[eq] != '=') continue;
    size_t quote = eq + 1;
    while (quote < tag.size() && tag[quote] == ' ') ++quote;
    if (quote >= tag.size() || (tag[quote] != '"' && tag[quote] != '\'')) continue;
    size_t end = tag.find(tag[quote], quote + 1);
    if (end == std::string_view::npos) return {};
    return tag.substr(quote + 1, end - quote - 1);
  }
  return {};
}

// A length in pixels ("240", "240px", "2.5e3"); nullopt for relative units such as "100%".
std::optional<float> Length(std::string_view text) {
  // strtod needs a terminated string, which a view into the tag is not; `unit` below points into
  // this copy.
  std::string value(text);
  char* end = nullptr;
  double number = std::strtod(value.c_str(), &end);
  // An absent or empty attribute ends here, since no digits are consumed.
  if (end == value.c_str()) return std::nullopt;
  std::string_view unit(end);
  if (!unit.empty() && unit != "px") return std::nullopt;
  return static_cast<float>(number);
}

}  // namespace

std::optional<Vector2> SvgDeclaredSize(std::string_view text) {
  size_t open = text.find("<svg");
  if (open == std::string_view::npos) return std::nullopt;
  size_t close = text.find('>', open);
  if (close == std::string_view::npos) return std::nullopt;
  // Cutting at '>' keeps the width of a child element from being taken for the root's.
  std::string_view tag = text.substr(open, close - open);
  auto width = Length(Attribute(tag, "width")), height = Length(Attribute(tag, "height"));
  // One usable length is not enough: width="100%" with height="50" falls through to the viewBox.
  if (width && height) return Vector2{*width, *height};
  std::string box(Attribute(tag, "viewBox"));
  float values[4];
  const char* p = box.c_str();
  for (float& v : values) {
    char* end = nullptr;
    v = std::strtof(p, &end);
    if (end == p) return std::nullopt;
    p = end;
    while (*p == ' ' || *p == ',') ++p;
  }
  // The first two numbers are the origin: "0 0 24 48" gives 24 x 48.
  return Vector2{values[2], values[3]};
}

}  // namespace tf
