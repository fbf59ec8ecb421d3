/*
 * Reads pointer steps from JSON into a list of typed steps and writes them back with rounded
 * numbers. FromJson passes each entry to ReadStep together with one held flag, so the order of
 * presses and releases is checked across the whole list while it is read. The first entry that
 * fails ends the reading, and its JSON path and the expected form come back in the error string.
 */
#include "platform/input/pointer_steps.h"

#include <cmath>

namespace tf {
namespace {

using json = nlohmann::json;

// Divides by the power of ten rather than multiplying by its inverse, so that the text is the
// short decimal that was meant (0.6667, not 0.66670000000000007).
double Rounded(double value, double perUnit) { return std::round(value * perUnit) / perUnit; }

// A point whose coordinates a float holds; 1e300 would become infinity on the way in.
bool ReadPoint(const json& j, Vector2& out) {
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return std::isfinite(out.x) && std::isfinite(out.y);
}

// Widening a float shows its error: 0.1f becomes about 0.1000000015 as a double, and rounding to
// thousandths gives 0.1 again.
json PointJson(Vector2 p) { return json::array({Rounded(p.x, 1000), Rounded(p.y, 1000)}); }

// One step object; `held` follows the pointer so that a step that needs it up or down says so.
std::optional<PointerStep> ReadStep(const json& j, const std::string& at, bool& held, std::string& error) {
  auto fail = [&](const std::string& path, const std::string& expected) -> std::optional<PointerStep> {
    error = path + ": " + expected;
    return std::nullopt;
  };
  const char* kinds = "expected an object with one of \"wait\", \"press\", \"drag\", \"release\" or \"tap\"";
  if (!j.is_object()) return fail(at, kinds);
  PointerStep step;
  // The keys are tried in a fixed order and the first one found decides the kind, so an object
  // with both wait and press is read as a wait and its press is ignored.
  if (j.contains("wait")) {
    if (!j["wait"].is_number() || j["wait"].get<double>() < 0)
      return fail(at + "/wait", "expected game seconds, 0 or more");
    step.kind = PointerStep::Kind::Wait;
    step.seconds = j["wait"].get<double>();
  } else if (j.contains("press") || j.contains("tap")) {
    const char* key = j.contains("press") ? "press" : "tap";
    step.kind = j.contains("press") ? PointerStep::Kind::Press : PointerStep::Kind::Tap;
    Vector2 p;
    if (!ReadPoint(j[key], p)) return fail(at + "/" + key, "expected a world point [x, y]");
    if (held) return fail(at, std::string("expected a release before this ") + key);
    step.points.push_back(p);
    // A press leaves the pointer down for the steps after it; a tap lifts it again itself, so held
    // stays false.
    held = step.kind == PointerStep::Kind::Press;
  } else if (j.contains("drag")) {
    step.kind = PointerStep::Kind::Drag;
    const json& points = j["drag"];
    if (!points.is_array() || points.empty())
      return fail(at + "/drag", "expected a list of world points [[x, y], ...]");
    for (size_t i = 0; i < points.size(); ++i) {
      Vector2 p;
      if (!ReadPoint(points[i], p)) return fail(at + "/drag/" + std::to_string(i), "expected a world point [x, y]");
      step.points.push_back(p);
    }
    if (!j.contains("seconds") || !j["seconds"].is_number() || j["seconds"].get<double>() < 0)
      return fail(at + "/seconds", "expected the drag's game seconds, 0 or more");
    step.seconds = j["seconds"].get<double>();
    if (!held) return fail(at, "expected a press before this drag");
  } else if (j.contains("release")) {
    // Compared as JSON values, so 1 and the string "true" are refused as well as false.
    if (j["release"] != true) return fail(at + "/release", "expected true");
    if (!held) return fail(at, "expected a press before this release");
    step.kind = PointerStep::Kind::Release;
    held = false;
  } else {
    return fail(at, kinds);
  }
  return step;
}

}  // namespace

std::optional<PointerSteps> PointerSteps::FromJson(const json& document, std::string& error) {
  if (!document.is_object() || !document.contains("steps") || !document["steps"].is_array()) {
    error = "/steps: expected a list of steps";
    return std::nullopt;
  }
  PointerSteps out;
  // The pointer starts up. A list may end with it still down, since held is not looked at after
  // the last step.
  bool held = false;
  const json& list = document["steps"];
  for (size_t i = 0; i < list.size(); ++i) {
    auto step = ReadStep(list[i], "/steps/" + std::to_string(i), held, error);
    if (!step) return std::nullopt;
    out.steps.push_back(std::move(*step));
  }
  return out;
}

// Returns the bare list; a caller has to put it under a "steps" key before FromJson can read it.
// at(0) throws if a press or tap built in code has no point.
json PointerSteps::ToJson() const {
  json list = json::array();
  for (const PointerStep& step : steps) {
    switch (step.kind) {
      case PointerStep::Kind::Wait:
        list.push_back({{"wait", Rounded(step.seconds, 10000)}});
        break;
      case PointerStep::Kind::Press:
        list.push_back({{"press", PointJson(step.points.at(0))}});
        break;
      case PointerStep::Kind::Tap:
        list.push_back({{"tap", PointJson(step.points.at(0))}});
        break;
      case PointerStep::Kind::Release:
        list.push_back({{"release", true}});
        break;
      case PointerStep::Kind::Drag: {
        json points = json::array();
        for (Vector2 p : step.points) points.push_back(PointJson(p));
        list.push_back({{"drag", points}, {"seconds", Rounded(step.seconds, 10000)}});
        break;
      }
    }
  }
  return list;
}

// ReadStep leaves seconds at 0 for a press, tap or release, so only waits and drags add up: a wait
// of 0.5, a drag of 1.2 and a wait of 1.0 give 2.7.
double PointerSteps::duration() const {
  double total = 0;
  for (const PointerStep& step : steps) total += step.seconds;
  return total;
}

}  // namespace tf
