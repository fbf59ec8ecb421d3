/*
 * Feeds a text setter with prefixes of a text as a tween progresses. The text is split once, when
 * the record is built, into tokens that are each a whole tag or one code point, with closing tags
 * paired to their openers. Apply turns eased progress into a character count, and Prefix rebuilds
 * the text up to that count from the tokens, so a tag is not cut in half.
 */
#include "platform/tween/typewriter.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/tween/tween.h"
#include "platform/tween/tween_pool.h"
#include "platform/tween/tween_state.h"

namespace tf {
namespace {

// Length of the tag starting at `at`, or 0 when the '<' there does not open one.
size_t TagLength(const std::string& s, size_t at) {
  size_t i = at + 1;
  if (i < s.size() && s[i] == '/') ++i;
  // A letter or '#' must follow, so "<3" and "a < b" stay ordinary text. std::isalpha is undefined
  // for negative values, hence the cast.
  if (i >= s.size() || !(std::isalpha(static_cast<unsigned char>(s[i])) || s[i] == '#')) return 0;
  for (; i < s.size(); ++i) {
    if (s[i] == '>') return i - at + 1;
    if (s[i] == '<' || s[i] == '\n') return 0;
  }
  return 0;
}

// Gives "color" for both "<color=red>" and "</color>", which is what lets the constructor pair
// them.
std::string TagName(const std::string& tag) {
  size_t b = tag[1] == '/' ? 2 : 1;
  size_t e = tag.find_first_of("= >", b);
  return tag.substr(b, e - b);
}

size_t CodePointLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

class TypewriterTween final : public detail::TweenState {
 public:
  TypewriterTween(std::function<void(const std::string&)> setter, std::string text, bool richText)
      : setter_(std::move(setter)), text_(std::move(text), richText) {}
  void Apply(float e) override {
    // With 10 visible characters, e = 0.55 shows 5. The small addend keeps a product that rounding
    // left just under a whole number from losing a character.
    int n = static_cast<int>(std::floor(std::clamp(e, 0.0f, 1.0f) * text_.VisibleCount() + 1e-4f));
    if (n == shown_) return;  // the text widget re-lays out on every write; write on change only
    shown_ = n;
    setter_(text_.Prefix(n));
  }

 private:
  std::function<void(const std::string&)> setter_;
  TypewriterText text_;
  // No count equals -1, so the first Apply writes even when it shows no characters.
  int shown_ = -1;
};

}  // namespace

TypewriterText::TypewriterText(std::string text, bool richText) : text_(std::move(text)) {
  std::vector<size_t> open;  // indices of opening tags waiting for their closer
  for (size_t i = 0; i < text_.size();) {
    size_t tag = richText && text_[i] == '<' ? TagLength(text_, i) : 0;
    if (tag) {
      tokens_.push_back({i, tag, true});
      std::string whole = text_.substr(i, tag);
      if (whole[1] == '/') {
        std::string name = TagName(whole);
        // Innermost opener first. A match also drops unclosed tags inside it: in "<b><i>x</b>",
        // <i> keeps closer -1 and </b> pairs with <b>, so pairs stay nested.
        for (size_t k = open.size(); k-- > 0;)
          if (TagName(text_.substr(tokens_[open[k]].begin, tokens_[open[k]].length)) == name) {
            tokens_[open[k]].closer = static_cast<int>(tokens_.size() - 1);
            open.resize(k);
            break;
          }
      } else {
        open.push_back(tokens_.size() - 1);
      }
      i += tag;
    } else {
      size_t len = std::min(CodePointLength(static_cast<unsigned char>(text_[i])), text_.size() - i);
      tokens_.push_back({i, len, false});
      ++visible_;
      i += len;
    }
  }
}

std::string TypewriterText::Prefix(int count) const {
  count = std::clamp(count, 0, visible_);
  std::string out;
  std::vector<int> closers;  // closers still owed, innermost last
  int shown = 0;
  for (size_t i = 0; i < tokens_.size(); ++i) {
    const Token& t = tokens_[i];
    if (!t.tag) {
      if (shown == count) break;
      ++shown;
    } else if (shown == count) {
      // After the last shown character only closers matter; an opening tag would be empty.
      if (closers.empty() || closers.back() != static_cast<int>(i)) break;
    }
    out.append(text_, t.begin, t.length);
    if (t.tag && t.closer >= 0) closers.push_back(t.closer);
    if (!closers.empty() && closers.back() == static_cast<int>(i)) closers.pop_back();
  }
  // For "<b>Hi</b>" and count 1 the loop stops before 'i' with "<b>H"; the owed "</b>" is added
  // here.
  for (size_t k = closers.size(); k-- > 0;) {
    const Token& c = tokens_[closers[k]];
    out.append(text_, c.begin, c.length);
  }
  return out;
}

Tween Tweens::Typewriter(Ref<Object> target, std::function<void(const std::string&)> setter, std::string text,
                         float duration, bool richText) {
  if (!setter) return Tween();
  return Add(detail::TweenPool::New<TypewriterTween>(std::move(setter), std::move(text), richText), std::move(target),
             duration);
}

}  // namespace tf
