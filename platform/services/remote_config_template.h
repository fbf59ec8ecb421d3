#pragma once
// The server side of the remote-configuration stand-in: a template in the public remote-config
// template format, evaluated for one installation.
//
//   { "conditions": [ { "name": "half", "expression": "percent <= 50" } ],
//     "parameters": {
//       "ShowAdAfterLevel": { "defaultValue": { "value": "3" },
//                             "conditionalValues": { "half": { "value": "5" } } } },
//     "parameterGroups": { "Ads": { "parameters": { ... } } } }
//
// Conditions are tried in the order of their list; a parameter takes the value of the first
// condition that holds and that it has a conditional value for, else its default value. A value
// { "useInAppDefault": true } (or a parameter without a default value) leaves the key out of what
// the device receives, so the device's in-app default applies. Values are texts, as on the wire.
//
// Expressions: `true`, `false`, `percent <op> N` (op one of < <= > >= == !=),
// `percent between A and B` (A < percent <= B), `percent('seed') ...` for a split independent of
// other experiments, combined with `&&`, `||`, `!` and parentheses. `percent` is the
// installation's stable position in [0, 100): the same id always lands at the same place.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tf {

class RemoteConfigCondition {
 public:
  /// Longest expression text accepted, in bytes, and deepest nesting of '(' and '!'.
  static constexpr size_t MaxLength = 10000;
  static constexpr int MaxNesting = 64;

  /// Parses an expression; nullopt and `error` set to what was expected where, when it is not one.
  static std::optional<RemoteConfigCondition> Parse(std::string_view expression, std::string& error);
  /// Whether the condition holds for the installation. Any thread.
  bool Holds(std::string_view installationId) const;

  struct Node;

 private:
  std::shared_ptr<const Node> root_;
};

class RemoteConfigTemplate {
 public:
  /// Reads a template document; nullopt and `error` set to "<JSON path>: <what was expected>"
  /// when it is not a valid template (the fetch that read it then fails).
  static std::optional<RemoteConfigTemplate> Parse(const nlohmann::json& document, std::string& error);
  /// The values this installation receives, key → text. Any thread.
  std::map<std::string, std::string> Evaluate(std::string_view installationId) const;

 private:
  struct Value {
    bool useInAppDefault = true;
    std::string text;
  };
  struct Parameter {
    Value defaultValue;
    std::map<std::string, Value> conditionalValues;  // by condition name
  };
  struct NamedCondition {
    std::string name;
    RemoteConfigCondition condition;
  };
  static bool ParseParameters(const nlohmann::json& parameters, const std::string& path,
                              RemoteConfigTemplate& out, std::string& error);

  std::vector<NamedCondition> conditions_;
  std::map<std::string, Parameter> parameters_;
};

/// The installation's stable position in [0, 100) for a percent condition with `seed` ("" when
/// the expression names none). Any thread.
double RemoteConfigPercent(std::string_view seed, std::string_view installationId);

}  // namespace tf
