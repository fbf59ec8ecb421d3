#pragma once
// The end state a level's solution claims, checked on the frame the level is won: which
// behaviour handed the win to the level flow, and facts about named objects of the level.
//
//   "expect": { "completedBy": "FinalCol",
//               "objects": [ { "path": "PlayScene/Dirt1", "active": false },
//                            { "path": "PlayScene/Egg", "bodyType": "Dynamic" },
//                            { "path": "PlayScene/Worm", "near": [2.5, -6.0], "within": 1.0 },
//                            { "path": "PlayScene/Bin", "field": "FinalCol.counter", "equals": 2 },
//                            { "path": "PlayScene/Dirt2", "tag": "Untagged" } ] }
//
// "completedBy" is the registered type name of the winning behaviour. "path" is the names of
// objects from the level's root object down, "/" between them, and must name exactly one object
// ("." is the root itself). "active" is the object's own flag; a destroyed object counts as
// inactive. "tag" is the object's tag (goal zones untag what they took in). "bodyType" is its
// Rigidbody2D's. "near" is its world position within "within" world units (0.5 unless given).
// "field" is "<ComponentType>.<field>" of a component on it, read through the type registry, and
// "equals" its value as content writes it (numbers compare to 1e-4). One entry may hold several
// facts. Main thread only.

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace tf {
class GameObject;
}

struct ObjectFact {
  std::string path;
  std::optional<bool> active;
  std::optional<std::string> tag;
  std::optional<std::string> bodyType;
  std::optional<tf::Vector2> near;
  float within = 0.5f;
  /// "<ComponentType>.<field>"; empty for none.
  std::string field;
  nlohmann::json equals;
};

struct EndState {
  std::string completedBy;
  std::vector<ObjectFact> objects;

  /// Reads an "expect" object; on failure nullopt and `error` is "/expect/...: <what was expected>".
  static std::optional<EndState> FromJson(const nlohmann::json& expect, std::string& error);
  /// The "expect" object, keys in the order people write them.
  nlohmann::ordered_json ToJson() const;
};

/// The behaviour that last handed a won level to the flow, and how many wins there were so far.
struct LevelWinner {
  std::string behaviour;
  std::string object;
  int wins = 0;
};

namespace SolutionCheck {

/// Installs where the winner is read from; the mechanics library installs it at start-up.
void InstallWinnerSource(std::function<LevelWinner()> source);
/// The latest winner; an empty one with 0 wins when no source is installed.
LevelWinner LastWinner();

/// Whether every name of `state` exists: the behaviour type, each path under `levelRoot`, each
/// component type on its object and each field. Else one line naming the first unknown name,
/// e.g. "/expect/objects/1/path: no object \"Egg\" under PlayScene".
std::optional<std::string> UnknownName(const EndState& state, const tf::GameObject& levelRoot);

/// What differs between `state` and the level now, one text per fact, e.g.
/// "PlayScene/Dirt1 is active, expected inactive"; empty when all hold.
std::vector<std::string> Differences(const EndState& state, const tf::GameObject& levelRoot, const LevelWinner& winner);

}  // namespace SolutionCheck
