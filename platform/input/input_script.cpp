/*
 * Turns pointer scripts to and from JSON, plays one back frame by frame, and records applied
 * events into a new one. Loading checks the events in list order and gives up on the first bad
 * one, so a script is taken whole or not at all. Play puts the script in one file-wide playback
 * state, which FeedFrame advances by one frame per call, turning screen fractions into pixels for
 * Input::Feed. The recorder runs the other way: an observer on Input turns applied pixels back
 * into fractions until Stop removes it and saves.
 */
#include "platform/input/input_script.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <fstream>

#include "platform/engine/camera.h"
#include "platform/engine/debug.h"
#include "platform/engine/time.h"

namespace tf {
namespace {

// next is the index of the first event not yet fed, and frame is the number the coming FeedFrame
// call will play. Both keep their values after Stop, which drops only the script.
struct Playback {
  std::optional<InputScript> script;
  size_t next = 0;
  int frame = 0;
} playback;

const char* PhaseName(PointerPhase p) {
  switch (p) {
    case PointerPhase::Down: return "down";
    case PointerPhase::Up: return "up";
    default: return "move";
  }
}

}  // namespace

std::optional<InputScript> InputScript::FromJson(const nlohmann::json& doc, const std::string& file) {
  auto fail = [&](const std::string& problem) -> std::optional<InputScript> {
    Debug::LogError(file + ": " + problem);
    return std::nullopt;
  };
  if (!doc.is_object() || !doc.contains("events") || !doc["events"].is_array())
    return fail("expected an object with an \"events\" list");
  InputScript script;
  const auto& list = doc["events"];
  for (size_t i = 0; i < list.size(); ++i) {
    const auto& e = list[i];
    std::string at = "/events/" + std::to_string(i) + ": ";
    // Checked as the JSON's own integer: a frame past int's range would wrap to a small one.
    if (!e.is_object() || !e.contains("frame") || !e["frame"].is_number_integer() || e["frame"].get<std::int64_t>() < 0 ||
        e["frame"].get<std::int64_t>() > std::numeric_limits<int>::max())
      return fail(at + "expected \"frame\", a whole number from 0");
    if (!e.contains("type") || !e["type"].is_string()) return fail(at + "expected \"type\": \"down\", \"move\" or \"up\"");
    std::string type = e["type"].get<std::string>();
    ScriptedPointerEvent out;
    out.frame = e["frame"].get<int>();
    if (type == "down") out.phase = PointerPhase::Down;
    else if (type == "move") out.phase = PointerPhase::Move;
    else if (type == "up") out.phase = PointerPhase::Up;
    else return fail(at + "expected \"type\": \"down\", \"move\" or \"up\"");
    if (!e.contains("x") || !e.contains("y") || !e["x"].is_number() || !e["y"].is_number())
      return fail(at + "expected \"x\" and \"y\", screen-normalised numbers");
    out.position = {e["x"].get<float>(), e["y"].get<float>()};
    if (!std::isfinite(out.position.x) || !std::isfinite(out.position.y))
      return fail(at + "expected \"x\" and \"y\", screen-normalised numbers");
    // Equal frames pass and keep their list order. FeedFrame halts at the first event that is not
    // yet due, so an event with a smaller frame behind it would be fed late.
    if (!script.events.empty() && out.frame < script.events.back().frame)
      return fail(at + "frames must not go backwards");
    script.events.push_back(out);
  }
  return script;
}

std::optional<InputScript> InputScript::Load(const std::filesystem::path& file) {
  std::ifstream in(file);
  if (!in) {
    Debug::LogError(file.string() + ": cannot be read");
    return std::nullopt;
  }
  // The false turns exceptions off: bad text gives a discarded value, which the next test reports.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded()) {
    Debug::LogError(file.string() + ": is not valid JSON");
    return std::nullopt;
  }
  return FromJson(doc, file.string());
}

nlohmann::json InputScript::ToJson() const {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& e : events)
    list.push_back({{"frame", e.frame}, {"type", PhaseName(e.phase)}, {"x", e.position.x}, {"y", e.position.y}});
  return {{"events", list}};
}

bool InputScript::Save(const std::filesystem::path& file) const {
  std::ofstream out(file);
  if (out) out << ToJson().dump(1) << '\n';
  if (!out) {
    Debug::LogError(file.string() + ": cannot be written");
    return false;
  }
  return true;
}

int InputScript::lastFrame() const { return events.empty() ? -1 : events.back().frame; }

void InputScript::Play(InputScript script) {
  playback.script = std::move(script);
  playback.next = 0;
  playback.frame = 0;
  Input::WakeModule();  // it counts the script's frames and feeds its events
}

void InputScript::Stop() { playback.script.reset(); }

bool InputScript::IsPlaying() { return playback.script && playback.next < playback.script->events.size(); }

bool InputScript::IsLoaded() { return playback.script.has_value(); }

int InputScript::framesPlayed() { return playback.frame; }

void InputScript::FeedFrame() {
  if (!playback.script) return;
  const auto& events = playback.script->events;
  // With events at frames 0, 0 and 2, the first call feeds two, the second none and the third the
  // last one. The counter goes up after the loop, so the first call after Play plays frame 0, and
  // it keeps counting once the events have run out.
  while (playback.next < events.size() && events[playback.next].frame <= playback.frame) {
    const ScriptedPointerEvent& e = events[playback.next++];
    Input::Feed({e.phase, {e.position.x * Screen::width(), e.position.y * Screen::height()}, -1});
  }
  ++playback.frame;
}

// The observer set by Start holds this object's address, so it must be gone before the object is.
InputRecorder::~InputRecorder() {
  if (recording_) Stop();
}

void InputRecorder::Start(std::filesystem::path file) {
  file_ = std::move(file);
  script_ = {};
  // When Start runs in frame 10 this is 11, so an event applied in frame 11 is stored as frame 0.
  startFrame_ = Time::frameCount() + 1;
  recording_ = true;
  Input::SetAppliedEventObserver([this](const PointerEvent& e) {
    script_.events.push_back({Time::frameCount() - startFrame_, e.phase,
                              {e.position.x / Screen::width(), e.position.y / Screen::height()}});
  });
}

bool InputRecorder::Stop() {
  // A second Stop writes nothing and reports success.
  if (!recording_) return true;
  recording_ = false;
  Input::SetAppliedEventObserver(nullptr);
  return script_.Save(file_);
}

}  // namespace tf
