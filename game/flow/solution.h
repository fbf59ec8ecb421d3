#pragma once
// A level's solution file, content/Solutions/<level>.json: the pointer steps that win the level
// from the start of play (platform/input/pointer_steps.h) and the end state that shows its
// mechanic worked (game/flow/solution_check.h).
//
//   { "steps": [ { "wait": 1.5 }, { "press": [-2.5, 4.0] },
//                { "drag": [[3.0, -2.0]], "seconds": 0.6667 }, { "wait": 1.0 }, { "release": true } ],
//     "expect": { "completedBy": "FinalCol", "objects": [ ... ] } }
//
// "Start of play" is the frame on which the level's LevelManager reports play and no
// full-screen ad covers the game; step times count game seconds from it.

#include <filesystem>
#include <optional>
#include <string>

#include "game/flow/solution_check.h"
#include "platform/input/pointer_steps.h"

struct Solution {
  tf::PointerSteps steps;
  EndState expect;

  /// Reads a solution file. On failure logs one line "<file>: <JSON path>: <what was expected>"
  /// (or "<file>: byte N: ..." for text that is not JSON) and returns nullopt. Main thread.
  static std::optional<Solution> Load(const std::filesystem::path& file);
  /// As Load, but the line goes to `error` instead of the log.
  static std::optional<Solution> Read(const std::filesystem::path& file, std::string& error);
  /// As Load, from parsed JSON; `error` gets "<JSON path>: <what was expected>".
  static std::optional<Solution> FromJson(const nlohmann::json& document, std::string& error);
  /// Writes the file (steps one to a line); false and one error line when it cannot be written.
  bool Save(const std::filesystem::path& file) const;

  /// content/Solutions/<level>.json under the application's content folder.
  static std::filesystem::path FileOf(const std::string& level);
};
