#pragma once
// Pointer steps: scripted input in world units and game seconds, short enough to write and edit
// by hand, and what the step recorder writes.
//
//   { "steps": [ { "wait": 0.5 },
//                { "press": [-3.0, 4.0] },
//                { "drag": [[-2.0, 2.0], [0.5, -1.0], [2.5, -5.5]], "seconds": 1.2 },
//                { "wait": 1.0 }, { "release": true },
//                { "tap": [0.0, -3.0] } ] }
//
// Time 0 is the moment playback starts; only "wait" and "drag" move time on. "press" puts the
// pointer down at a world point. "drag" moves the held pointer from where it is through the
// points, reaching them at even intervals over "seconds" (a move every frame, on the straight
// line between points; 0 seconds jumps to the last point at once). "release" lifts the pointer
// where it is. "tap" presses and releases at a point within one frame. World points go through
// the main camera on the frame they are fed, so neither the window nor the screen size matters.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/math.h"

namespace tf {

struct PointerStep {
  enum class Kind { Wait, Press, Drag, Release, Tap };
  Kind kind = Kind::Wait;
  /// Game seconds of a wait or a drag.
  double seconds = 0;
  /// World points: one for a press or a tap, one or more for a drag.
  std::vector<Vector2> points;
  bool operator==(const PointerStep&) const = default;
};

struct PointerSteps {
  std::vector<PointerStep> steps;

  /// Reads the "steps" member of `document`. On failure returns nullopt and sets `error` to
  /// "<JSON path>: <what was expected>", e.g. "/steps/2/seconds: expected ...".
  static std::optional<PointerSteps> FromJson(const nlohmann::json& document, std::string& error);
  /// The "steps" list as JSON (times to 0.1 ms, points to 0.001 world units).
  nlohmann::json ToJson() const;
  /// Game seconds from the start of playback to the end of the last step.
  double duration() const;
  bool operator==(const PointerSteps&) const = default;
};

}  // namespace tf
