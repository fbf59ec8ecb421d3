#pragma once
// The text a typewriter shows part-way: a source text split into visible characters and whole
// rich-text tags. Used by Tweens::Typewriter; public so that text widgets can reuse the rules.

#include <string>
#include <vector>

namespace tf {

class TypewriterText {
 public:
  /// Splits `text` (UTF-8). With `richText`, "<name...>" and "</name>" are tags; a '<' that
  /// does not open a well-formed tag is an ordinary character.
  TypewriterText(std::string text, bool richText);

  /// Number of visible characters (code points, tags excluded).
  int VisibleCount() const { return visible_; }
  /// The first `count` visible characters (clamped to [0, VisibleCount()]) with every tag that
  /// precedes the last of them, plus the closing tags of the tags still open at that point.
  std::string Prefix(int count) const;

 private:
  struct Token {
    size_t begin, length;
    bool tag;
    int closer = -1;  // for an opening tag: the index of its closing tag, if the text has one
  };
  std::string text_;
  std::vector<Token> tokens_;
  int visible_ = 0;
};

}  // namespace tf
