/*
 * Splits markup into runs of text that share one style. ParseRichText walks the string once,
 * keeping a stack of open tags; at each tag it flushes the text gathered so far under the old
 * style, then works out the new style from the whole stack. Whatever ReadTag rejects is kept as
 * plain text, so malformed markup stays visible and never fails. StripRichText joins the same
 * runs, so it agrees with the parser on what counts as a tag.
 */
#include "platform/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace tf {
namespace {

enum class Kind { Bold, Italic, Colour, Size };

// One tag on the stack; `color` and `size` matter only for the kind that uses them.
struct Open {
  Kind kind;
  std::optional<Color> color;
  int size = 0;
};

std::optional<Color> ParseColour(std::string_view v) {
  struct Named {
    const char* name;
    Color color;
  };
  static const Named names[] = {{"white", {1, 1, 1, 1}},  {"black", {0, 0, 0, 1}},     {"red", {1, 0, 0, 1}},
                                {"green", {0, 0.5f, 0, 1}}, {"blue", {0, 0, 1, 1}},    {"yellow", {1, 0.92f, 0.016f, 1}},
                                {"orange", {1, 0.65f, 0, 1}}};
  // The size test keeps a lone quote, which is both front and back, from making the length wrap
  // below zero.
  if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
  for (const Named& n : names)
    if (v == n.name) return n.color;
  if (v.size() != 7 && v.size() != 9) return std::nullopt;
  if (v[0] != '#') return std::nullopt;
  float channels[4] = {1, 1, 1, 1};
  // Runs three times for #rrggbb, leaving alpha at 1, and four times for #rrggbbaa.
  for (size_t i = 0; i * 2 + 1 < v.size(); ++i) {
    unsigned value = 0;
    auto [end, error] = std::from_chars(v.data() + 1 + i * 2, v.data() + 3 + i * 2, value, 16);
    // Checking `end` rejects a half-read pair such as "1g", where from_chars succeeds after one
    // digit.
    if (error != std::errc() || end != v.data() + 3 + i * 2) return std::nullopt;
    channels[i] = value / 255.0f;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

// Reads a tag at `at` ("<b>", "</size>", "<color=#fff000>"); false when it is not one we know.
bool ReadTag(std::string_view s, size_t at, size_t& end, bool& closing, Open& tag) {
  size_t close = s.find('>', at);
  if (close == std::string_view::npos) return false;
  std::string_view body = s.substr(at + 1, close - at - 1);
  closing = !body.empty() && body[0] == '/';
  if (closing) body.remove_prefix(1);
  std::string_view name = body.substr(0, body.find('='));
  std::string_view value = name.size() < body.size() ? body.substr(name.size() + 1) : std::string_view{};
  // Tells "<b=>" from "<b>": both have an empty value, but only the first has an equals sign, and
  // it is rejected.
  bool hasValue = name.size() < body.size();
  if (name == "b" && !hasValue) tag.kind = Kind::Bold;
  else if (name == "i" && !hasValue) tag.kind = Kind::Italic;
  else if (name == "color") {
    tag.kind = Kind::Colour;
    if (!closing) {
      tag.color = ParseColour(value);
      if (!tag.color) return false;
    } else if (hasValue) {
      return false;
    }
  } else if (name == "size") {
    tag.kind = Kind::Size;
    if (!closing) {
      int size = 0;
      auto [p, error] = std::from_chars(value.data(), value.data() + value.size(), size);
      // The whole value must be a positive number, so "20px", "0" and "-5" leave the tag as text.
      if (error != std::errc() || p != value.data() + value.size() || size <= 0) return false;
      tag.size = size;
    } else if (hasValue) {
      return false;
    }
  } else {
    return false;
  }
  end = close + 1;
  return true;
}

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view s) {
  std::vector<TextRun> runs;
  std::vector<Open> open;
  TextRun current;
  auto style = [&] {
    TextRun r;
    // Goes from the outermost tag to the innermost, so the inner one wins: inside
    // <size=20><size=30> the size is 30.
    for (const Open& o : open) {
      if (o.kind == Kind::Bold) r.bold = true;
      if (o.kind == Kind::Italic) r.italic = true;
      if (o.kind == Kind::Colour) r.color = o.color;
      if (o.kind == Kind::Size) r.size = o.size;
    }
    return r;
  };
  auto flush = [&] {
    if (current.text.empty()) return;
    // Joins text whose style did not change in the end: "a<b></b>b" gives one run, "ab".
    if (!runs.empty()) {
      TextRun& last = runs.back();
      if (last.bold == current.bold && last.italic == current.italic && last.color == current.color &&
          last.size == current.size) {
        last.text += current.text;
        current.text.clear();
        return;
      }
    }
    runs.push_back(current);
    current.text.clear();
  };
  size_t i = 0;
  while (i < s.size()) {
    size_t end = 0;
    bool closing = false;
    Open tag{};
    if (s[i] == '<' && ReadTag(s, i, end, closing, tag)) {
      if (closing) {
        // Finds the innermost tag of the same kind, which need not be the last opened:
        // "<b><i>x</b>y" leaves y italic.
        auto it = std::find_if(open.rbegin(), open.rend(), [&](const Open& o) { return o.kind == tag.kind; });
        if (it == open.rend()) {
          current.text.append(s.substr(i, end - i));  // an unmatched closing stays visible
          i = end;
          continue;
        }
        flush();
        // A reverse iterator's base() is one element further on, so it is advanced first to erase
        // the tag found.
        open.erase(std::next(it).base());
      } else {
        // Flush before the stack's new style is applied, or the earlier text would take on the new
        // tag's look.
        flush();
        open.push_back(tag);
      }
      TextRun next = style();
      next.text = std::move(current.text);
      current = std::move(next);
      i = end;
      continue;
    }
    // A '<' that starts no known tag lands here too, and the scan resumes right after it.
    current.text.push_back(s[i]);
    ++i;
  }
  flush();
  return runs;
}

std::string StripRichText(std::string_view markup) {
  std::string out;
  for (const TextRun& r : ParseRichText(markup)) out += r.text;
  return out;
}

}  // namespace tf
