#pragma once
// AnimationClip: keyed curves over time for an object and its children, plus timed events.
// A data asset under content/Resources/ (loaded by path, like every configuration object):
//
//   { "type": "AnimationClip", "length": 1.0, "loop": false,
//     "curves": [
//       { "path": "", "property": "localPosition", "keys": [[0, 0, 0], [0.5, 0, 1.2]] },
//       { "path": "Lid", "property": "localEulerAngles.z", "keys": [[0, 0], [1, -90]] },
//       { "path": "Lid", "property": "active", "keys": [[0, true], [0.8, false]] },
//       { "path": "Face", "property": "sprite", "keys": [[0, "sprites/a.svg"], [0.3, "sprites/b.svg"]] },
//       { "path": "Face", "property": "color.a", "keys": [[0, 1], [1, 0]] } ],
//     "events": [ { "time": 0.9, "function": "OnOpened" } ] }
//
// `path` names a child by "a/b" from the animated object ("" is the object itself).
// Properties: localPosition, localScale (whole, or .x/.y/.z), localEulerAngles.z, active,
// sprite and color (whole or .a) of the SpriteRenderer or UI Image/graphic found there.
// Numbers interpolate linearly between keys; active and sprite switch at their keys.
// Events call a registered operation of that name on the animated object's components.

#include <string>
#include <vector>

#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"
#include "platform/engine/scriptable_object.h"

namespace tf {

class Sprite;

enum class ClipProperty { LocalPosition, LocalScale, LocalEulerZ, Active, Sprite, Color };

struct ClipCurve {
  std::string path;
  ClipProperty property = ClipProperty::LocalPosition;
  /// -1: every component of the value; 0..3: x/y/z (or r/g/b/a) only.
  int component = -1;
  std::vector<float> times;
  /// Up to four numbers per key (booleans as 0/1).
  std::vector<std::vector<float>> values;
  std::vector<const Sprite*> sprites;
};

struct ClipEvent {
  float time = 0;
  std::string function;
};

class AnimationClip : public ScriptableObject {
 public:
  float length = 1;
  bool loop = false;
  std::vector<ClipCurve> curves;
  std::vector<ClipEvent> events;

  /// Applies every curve at `time` seconds (clamped to 0..length) to `root` and its children.
  /// Missing children or components are skipped. Main thread.
  void SampleAnimation(GameObject& root, float time) const;
  /// Calls the events with from < time <= to on `root`'s components.
  void FireEvents(GameObject& root, float from, float to) const;
};

template <>
struct FieldCodec<ClipCurve> {
  static bool Read(const nlohmann::json& j, ClipCurve& v, ReadContext& ctx);
  static void Write(const ClipCurve& v, nlohmann::json& j);
  static void Copy(const ClipCurve& from, ClipCurve& to, CloneContext&) { to = from; }
};

template <>
struct FieldCodec<ClipEvent> {
  static bool Read(const nlohmann::json& j, ClipEvent& v, ReadContext& ctx);
  static void Write(const ClipEvent& v, nlohmann::json& j) { j = {{"time", v.time}, {"function", v.function}}; }
  static void Copy(const ClipEvent& from, ClipEvent& to, CloneContext&) { to = from; }
};

/// Where the colour and sprite of a node live when no SpriteRenderer draws there. The UI,
/// a layer above, installs a finder for its graphics at start-up.
struct AnimatedLook {
  Color* color = nullptr;
  const Sprite** sprite = nullptr;
};
void SetAnimatedLookFinder(AnimatedLook (*finder)(GameObject&));

/// Clip fields are resource paths ("Animations/PumpDown"); a missing clip logs and reads null.
template <>
struct FieldCodec<AnimationClip*> {
  static bool Read(const nlohmann::json& j, AnimationClip*& v, ReadContext& ctx);
  static void Write(AnimationClip* const& v, nlohmann::json& j) { j = v ? nlohmann::json(v->name()) : nullptr; }
  static void Copy(AnimationClip* const& from, AnimationClip*& to, CloneContext&) { to = from; }
};

}  // namespace tf
