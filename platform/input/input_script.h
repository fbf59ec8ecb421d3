#pragma once
// Raw scripted pointer input in screen fractions and frames from boot (`--replay`/`--record`
// without `--level`). Level solutions use pointer steps in world units and game seconds
// instead (platform/input/pointer_steps.h), which replay the same at any screen size.
//
//   { "events": [ { "frame": 30, "type": "down", "x": 0.50, "y": 0.35 },
//                 { "frame": 31, "type": "move", "x": 0.52, "y": 0.40 },
//                 { "frame": 45, "type": "up",   "x": 0.52, "y": 0.40 } ] }
//
// "frame" counts frames from the start of playback (0 = the first frame after Play); x and y
// are screen-normalised, 0..1 from the bottom left. Events of one frame apply in file order.
// Playback, like recording, happens in the input module's platform-events phase, so a script
// replayed headless gives the same frames on every run. Main thread only.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/input/input.h"

namespace tf {

struct ScriptedPointerEvent {
  int frame = 0;
  PointerPhase phase = PointerPhase::Move;
  /// Screen-normalised, origin bottom left.
  Vector2 position;
  bool operator==(const ScriptedPointerEvent&) const = default;
};

class InputScript {
 public:
  std::vector<ScriptedPointerEvent> events;

  /// Reads a script file; on failure logs "<file>: <problem>" once and returns nullopt.
  static std::optional<InputScript> Load(const std::filesystem::path& file);
  /// As Load, from parsed JSON; `file` names the source in the error.
  static std::optional<InputScript> FromJson(const nlohmann::json& document, const std::string& file);
  nlohmann::json ToJson() const;
  /// Writes the script; false and an error line when the file cannot be written.
  bool Save(const std::filesystem::path& file) const;
  /// Frame of the last event, or -1 for an empty script.
  int lastFrame() const;

  /// Plays `script` from the next frame on, replacing any script being played.
  static void Play(InputScript script);
  static void Stop();
  /// A script is loaded and its last event has not been fed yet.
  static bool IsPlaying();
  /// A script is loaded (from Play until Stop), whether or not events are left to feed.
  static bool IsLoaded();
  /// Frames played since Play (0 before the first).
  static int framesPlayed();
  /// Feeds this frame's events; the input module calls it once per frame.
  static void FeedFrame();
};

/// Records every pointer event the input module applies into a script.
class InputRecorder {
 public:
  InputRecorder() = default;
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  /// Starts recording; the next frame is frame 0. The file is written by Stop.
  void Start(std::filesystem::path file);
  /// Stops and writes the file; false (and an error line) when it cannot be written.
  bool Stop();
  bool IsRecording() const { return recording_; }
  const InputScript& script() const { return script_; }

 private:
  InputScript script_;
  std::filesystem::path file_;
  int startFrame_ = 0;
  bool recording_ = false;
};

}  // namespace tf
