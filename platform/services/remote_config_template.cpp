/*
 * Turns a remote-configuration template into the values one installation receives. Parsing is
 * strict: each condition's expression becomes a tree of constant nodes, parameters are checked
 * against the condition names, and the first problem ends the parse with its place in the error
 * text. Evaluation then needs only the installation id: it works out which conditions hold and
 * picks a value for each parameter. Percent conditions hash their seed with the id, so an
 * installation gets the same answer every time. Conditions must be read before parameters, which
 * refer to them by name.
 */
#include "platform/services/remote_config_template.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <set>

namespace tf {

// One step of a condition. Constant uses `constant`; Percent uses seed, op, a and, for Between, b;
// Not has exactly one child, And and Or have at least two. The parser keeps these shapes, and
// Evaluate relies on them without checking when it takes children[0].
struct RemoteConfigCondition::Node {
  enum class Kind { Constant, Percent, Not, And, Or };
  enum class Op { Less, LessEqual, Greater, GreaterEqual, Equal, NotEqual, Between };
  Kind kind = Kind::Constant;
  bool constant = false;
  std::string seed;
  Op op = Op::Less;
  double a = 0, b = 0;
  std::vector<std::shared_ptr<const Node>> children;
};

namespace {

using Node = RemoteConfigCondition::Node;
using NodePtr = std::shared_ptr<const Node>;

// Recursive descent over the expression text; every failure names the offset it stopped at.
// The template may come from a hostile server, so nesting and length are bounded: recursion
// follows only '(' and '!', and a chain of '&&' or '||' is one node with a list of terms.
class ConditionParser {
 public:
  explicit ConditionParser(std::string_view text) : text_(text) {}

  // Returns the tree, or null with `error` set. Text left over after a complete expression is an
  // error too: "true false" stops at offset 5.
  NodePtr ParseAll(std::string& error) {
    NodePtr root;
    if (text_.size() > RemoteConfigCondition::MaxLength)
      Fail("an expression of at most " + std::to_string(RemoteConfigCondition::MaxLength) + " characters");
    else
      root = ParseOr();
    SkipSpace();
    if (root && pos_ != text_.size()) Fail("end of expression");
    if (!error_.empty()) {
      error = error_;
      return nullptr;
    }
    return root;
  }

 private:
  // Precedence comes from which method calls which: || binds loosest, then &&, then !. So "true ||
  // false && false" reads as "true || (false && false)" and holds.
  NodePtr ParseOr() { return ParseChain(Node::Kind::Or, "||", &ConditionParser::ParseAnd); }
  NodePtr ParseAnd() { return ParseChain(Node::Kind::And, "&&", &ConditionParser::ParseUnary); }
  NodePtr ParseChain(Node::Kind kind, std::string_view token, NodePtr (ConditionParser::*term)()) {
    NodePtr first = (this->*term)();
    // A single term is returned without a wrapping node. A null term has already recorded its
    // error and is only passed up.
    if (!first || !Accept(token)) return first;
    auto node = std::make_shared<Node>();
    node->kind = kind;
    node->children.push_back(std::move(first));
    do {
      NodePtr next = (this->*term)();
      if (!next) return nullptr;
      node->children.push_back(std::move(next));
    } while (Accept(token));
    return node;
  }
  // One level of '(' or '!' deeper; false (and the error) past the limit.
  bool Descend() {
    // Callers lower depth_ again after the inner part, so it counts open levels and not their
    // total: "(true) && (true)" stays at 1, while "!(true)" reaches 2.
    if (++depth_ <= RemoteConfigCondition::MaxNesting) return true;
    Fail("at most " + std::to_string(RemoteConfigCondition::MaxNesting) + " levels of '(' and '!'");
    return false;
  }
  NodePtr ParseUnary() {
    if (Accept("!")) {
      if (!Descend()) return nullptr;
      // Recursing here and not into ParseOr ties ! to the next term alone: "!true && false" is
      // "(!true) && false".
      NodePtr inner = ParseUnary();
      --depth_;
      if (!inner) return nullptr;
      auto node = std::make_shared<Node>();
      node->kind = Node::Kind::Not;
      node->children.push_back(inner);
      return node;
    }
    return ParsePrimary();
  }
  NodePtr ParsePrimary() {
    if (Accept("(")) {
      if (!Descend()) return nullptr;
      NodePtr inner = ParseOr();
      --depth_;
      if (inner && !Accept(")")) return Fail("')'");
      return inner;
    }
    // A new node's kind is already Constant, so only the value has to be set.
    for (bool constant : {true, false}) {
      if (AcceptWord(constant ? "true" : "false")) {
        auto node = std::make_shared<Node>();
        node->constant = constant;
        return node;
      }
    }
    if (AcceptWord("percent")) return ParsePercent();
    return Fail("true, false, percent or '('");
  }
  NodePtr ParsePercent() {
    auto node = std::make_shared<Node>();
    node->kind = Node::Kind::Percent;
    // The seed is optional: "percent <= 10" and "percent('x') <= 10" are both accepted. Conditions
    // without one share the empty seed and so place an installation at the same point.
    if (Accept("(")) {
      SkipSpace();
      if (pos_ >= text_.size() || (text_[pos_] != '\'' && text_[pos_] != '"')) return Fail("a quoted seed");
      char quote = text_[pos_++];
      // There are no escapes: the seed ends at the first quote of the kind that opened it, so a
      // seed in single quotes may contain double ones.
      size_t end = text_.find(quote, pos_);
      if (end == std::string_view::npos) return Fail("the end of the quoted seed");
      // Copied, because text_ is only a view and the tree outlives the parse.
      node->seed = std::string(text_.substr(pos_, end - pos_));
      pos_ = end + 1;
      if (!Accept(")")) return Fail("')'");
    }
    if (AcceptWord("between")) {
      node->op = Node::Op::Between;
      if (!Number(node->a) || !AcceptWord("and") || !Number(node->b)) return Fail("'between <number> and <number>'");
      return node;
    }
    // The two-character operators must come first: with "<" ahead of "<=", the text "<= 5" would
    // match "<" and then find "=" where a number belongs.
    static const std::pair<const char*, Node::Op> ops[] = {
        {"<=", Node::Op::LessEqual}, {">=", Node::Op::GreaterEqual}, {"==", Node::Op::Equal},
        {"!=", Node::Op::NotEqual},  {"<", Node::Op::Less},          {">", Node::Op::Greater}};
    for (const auto& [token, op] : ops) {
      if (Accept(token)) {
        node->op = op;
        if (!Number(node->a)) return Fail("a number");
        return node;
      }
    }
    return Fail("a comparison or 'between' after percent");
  }

  void SkipSpace() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  bool Accept(std::string_view token) {
    SkipSpace();
    // substr needs pos_ to be within the text or at its end, which each advance keeps. Near the
    // end it returns a shorter piece, which then does not match.
    if (text_.substr(pos_, token.size()) != token) return false;
    pos_ += token.size();
    return true;
  }
  bool AcceptWord(std::string_view word) {
    SkipSpace();
    if (text_.substr(pos_, word.size()) != word) return false;
    size_t after = pos_ + word.size();
    // The word has to end here: "percentage" is not "percent", and "and20" is not "and" followed
    // by 20.
    if (after < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[after])) || text_[after] == '_')) return false;
    pos_ = after;
    return true;
  }
  bool Number(double& out) {
    SkipSpace();
    const char* begin = text_.data() + pos_;
    // from_chars skips no blanks and takes no leading plus sign, and it ignores the locale, so 2.5
    // reads the same everywhere. A number outside the range of double is refused as well.
    auto [end, ec] = std::from_chars(begin, text_.data() + text_.size(), out);
    if (ec != std::errc()) return false;
    pos_ += static_cast<size_t>(end - begin);
    return true;
  }
  NodePtr Fail(const std::string& expected) {
    // Keeps the first message only. The null result lets a parse method end with "return
    // Fail(...)", and callers pass it up until ParseAll hands out the text.
    if (error_.empty()) error_ = "expected " + expected + " at offset " + std::to_string(pos_);
    return nullptr;
  }

  std::string_view text_;
  size_t pos_ = 0;
  int depth_ = 0;
  std::string error_;
};

// And and Or stop at the first term that decides them. Recursion depth is bounded by the nesting
// limit the parser enforced.
bool Evaluate(const Node& node, std::string_view installationId) {
  switch (node.kind) {
    case Node::Kind::Constant: return node.constant;
    case Node::Kind::Not: return !Evaluate(*node.children[0], installationId);
    case Node::Kind::And:
      for (const NodePtr& term : node.children)
        if (!Evaluate(*term, installationId)) return false;
      return true;
    case Node::Kind::Or:
      for (const NodePtr& term : node.children)
        if (Evaluate(*term, installationId)) return true;
      return false;
    case Node::Kind::Percent: break;
  }
  double p = RemoteConfigPercent(node.seed, installationId);
  switch (node.op) {
    case Node::Op::Less: return p < node.a;
    case Node::Op::LessEqual: return p <= node.a;
    case Node::Op::Greater: return p > node.a;
    case Node::Op::GreaterEqual: return p >= node.a;
    case Node::Op::Equal: return p == node.a;
    case Node::Op::NotEqual: return p != node.a;
    // Open below and closed above, so adjoining ranges on one seed do not overlap: 10 lies in
    // "between 0 and 10" but not in "between 10 and 20". A range whose first number is not below
    // its second matches nothing.
    case Node::Op::Between: return p > node.a && p <= node.b;
  }
  return false;
}

// A value object of the template: {"value": "<text>"} or {"useInAppDefault": true}.
bool ParseValue(const nlohmann::json& json, const std::string& path, bool& useInAppDefault, std::string& text,
                std::string& error) {
  if (!json.is_object()) {
    error = path + ": expected an object with \"value\" or \"useInAppDefault\"";
    return false;
  }
  if (json.contains("useInAppDefault")) {
    if (!json["useInAppDefault"].is_boolean()) {
      error = path + ".useInAppDefault: expected true or false";
      return false;
    }
    useInAppDefault = json["useInAppDefault"].get<bool>();
    // With true, a "value" beside it is not looked at and `text` stays as it was. With false, a
    // value is required just as if the key were absent.
    if (useInAppDefault) return true;
  }
  if (!json.contains("value") || !json["value"].is_string()) {
    error = path + ".value: expected a text (values are texts, also numbers and booleans)";
    return false;
  }
  useInAppDefault = false;
  text = json["value"].get<std::string>();
  return true;
}

}  // namespace

std::optional<RemoteConfigCondition> RemoteConfigCondition::Parse(std::string_view expression, std::string& error) {
  ConditionParser parser(expression);
  NodePtr root = parser.ParseAll(error);
  if (!root) return std::nullopt;
  RemoteConfigCondition condition;
  condition.root_ = std::move(root);
  return condition;
}

bool RemoteConfigCondition::Holds(std::string_view installationId) const {
  // A condition without a tree holds for no installation.
  return root_ && Evaluate(*root_, installationId);
}

// The result depends on nothing but the two texts. Any change to this arithmetic moves
// installations to other points, and so into or out of percent conditions already in use.
double RemoteConfigPercent(std::string_view seed, std::string_view installationId) {
  // FNV-1a over "seed.id", then the splitmix64 finaliser so that ids differing in one character
  // land far apart; a millionth of a percent is the resolution.
  std::uint64_t h = 0xcbf29ce484222325ull;
  auto mix = [&](std::string_view s) {
    // The unsigned type matters: a signed char would widen bytes from 0x80 up with high bits set
    // and change the hash. The product wraps at 64 bits, which is well defined for unsigned
    // integers.
    for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
  };
  mix(seed);
  // Keeps the border between the two parts in the hash: seed "ab" with id "c" and seed "a" with id
  // "bc" would otherwise mix the same bytes.
  mix(".");
  mix(installationId);
  h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
  h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
  h ^= h >> 31;
  // A remainder of 12345678 becomes 12.345678. The largest result is 99.999999, so "percent < 100"
  // holds for everyone, while "percent <= 0" needs a remainder of exactly 0.
  return static_cast<double>(h % 100000000ull) / 1e6;
}

// Adds one object of parameters to `out`. Parse calls it for the top level and for each group, so
// they all end up in one map. On failure `out` may be partly filled, and Parse then discards it.
bool RemoteConfigTemplate::ParseParameters(const nlohmann::json& parameters, const std::string& path,
                                           RemoteConfigTemplate& out, std::string& error) {
  if (!parameters.is_object()) {
    error = path + ": expected an object of parameters";
    return false;
  }
  std::set<std::string> known;
  for (const auto& c : out.conditions_) known.insert(c.name);
  for (const auto& [key, json] : parameters.items()) {
    std::string at = path + "." + key;
    if (!json.is_object()) {
      error = at + ": expected a parameter object";
      return false;
    }
    // Catches a key repeated across groups, or in a group and at the top level; within one parsed
    // JSON object a key occurs only once.
    if (out.parameters_.count(key)) {
      error = at + ": the key is defined twice";
      return false;
    }
    Parameter parameter;
    if (json.contains("defaultValue") &&
        !ParseValue(json["defaultValue"], at + ".defaultValue", parameter.defaultValue.useInAppDefault,
                    parameter.defaultValue.text, error))
      return false;
    if (json.contains("conditionalValues")) {
      const auto& values = json["conditionalValues"];
      if (!values.is_object()) {
        error = at + ".conditionalValues: expected an object by condition name";
        return false;
      }
      for (const auto& [name, value] : values.items()) {
        std::string valueAt = at + ".conditionalValues." + name;
        // Evaluate looks values up by the names in conditions_, so a misspelt name would otherwise
        // be silently ignored.
        if (!known.count(name)) {
          error = valueAt + ": no condition of this name";
          return false;
        }
        Value v;
        if (!ParseValue(value, valueAt, v.useInAppDefault, v.text, error)) return false;
        parameter.conditionalValues[name] = std::move(v);
      }
    }
    out.parameters_[key] = std::move(parameter);
  }
  return true;
}

std::optional<RemoteConfigTemplate> RemoteConfigTemplate::Parse(const nlohmann::json& document, std::string& error) {
  if (!document.is_object()) {
    error = "(document): expected a template object";
    return std::nullopt;
  }
  RemoteConfigTemplate out;
  // Each section may be absent; an empty object is a valid template that yields no values.
  if (document.contains("conditions")) {
    const auto& conditions = document["conditions"];
    if (!conditions.is_array()) {
      error = "conditions: expected a list";
      return std::nullopt;
    }
    for (size_t i = 0; i < conditions.size(); ++i) {
      std::string at = "conditions[" + std::to_string(i) + "]";
      const auto& c = conditions[i];
      if (!c.is_object() || !c.contains("name") || !c["name"].is_string() || !c.contains("expression") ||
          !c["expression"].is_string()) {
        error = at + ": expected an object with texts \"name\" and \"expression\"";
        return std::nullopt;
      }
      std::string reason;
      auto condition = RemoteConfigCondition::Parse(c["expression"].get<std::string>(), reason);
      if (!condition) {
        error = at + ".expression: " + reason;
        return std::nullopt;
      }
      // The list order is kept, because Evaluate uses it as the priority.
      out.conditions_.push_back({c["name"].get<std::string>(), std::move(*condition)});
    }
  }
  if (document.contains("parameters") && !ParseParameters(document["parameters"], "parameters", out, error))
    return std::nullopt;
  if (document.contains("parameterGroups")) {
    const auto& groups = document["parameterGroups"];
    if (!groups.is_object()) {
      error = "parameterGroups: expected an object of groups";
      return std::nullopt;
    }
    for (const auto& [name, group] : groups.items()) {
      std::string at = "parameterGroups." + name;
      if (!group.is_object() || !group.contains("parameters")) {
        error = at + ": expected an object with \"parameters\"";
        return std::nullopt;
      }
      if (!ParseParameters(group["parameters"], at + ".parameters", out, error)) return std::nullopt;
    }
  }
  return out;
}

std::map<std::string, std::string> RemoteConfigTemplate::Evaluate(std::string_view installationId) const {
  std::vector<bool> holds;
  holds.reserve(conditions_.size());
  // Each condition is evaluated once here, not once per parameter; holds[i] belongs to
  // conditions_[i].
  for (const auto& c : conditions_) holds.push_back(c.condition.Holds(installationId));

  std::map<std::string, std::string> values;
  for (const auto& [key, parameter] : parameters_) {
    const Value* chosen = &parameter.defaultValue;
    // The first condition in list order that holds and has a value for this parameter wins. If the
    // first two conditions hold and the parameter has a value for the second only, the loop passes
    // over the first and takes the second; with values for both, the first wins.
    for (size_t i = 0; i < conditions_.size(); ++i) {
      if (!holds[i]) continue;
      auto it = parameter.conditionalValues.find(conditions_[i].name);
      if (it == parameter.conditionalValues.end()) continue;
      chosen = &it->second;
      break;
    }
    // The key is left out and not set to an empty text, so a read on the device falls through to
    // the in-app default. A conditional value can do this too, and so withdraw the template's
    // default value for some installations.
    if (!chosen->useInAppDefault) values[key] = chosen->text;
  }
  return values;
}

}  // namespace tf
