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

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/scriptable_object.h"

namespace tf {

class Sprite;
class Transform;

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
  /// Calls the events with from < time <= to on `root`'s components; stops once one of them
  /// has destroyed `root`.
  void FireEvents(GameObject& root, float from, float to) const;
};

/// std::fmod(time, length) for length > 0, to the bit, at a fraction of its cost: looping
/// players wrap their time every frame.
float WrapTime(float time, float length);

/// A clip's curves resolved to the nodes, colours and sprites they animate below one object, so
/// that a player sampling its clip every frame looks nothing up by name. It resolves them again
/// when it is asked for another clip or object, or when the hierarchy has been edited since
/// (HierarchyEdits), and it holds no target that an edit may have removed. A sample that would
/// only write again what the targets hold (a pose held after the end, a frozen one) is skipped.
/// One per player; main thread.
class ClipBinding {
 public:
  /// Applies `clip` at `time` seconds (clamped to 0..length) to `root` and its children, with
  /// the same result as clip.SampleAnimation(root, time).
  void Sample(const AnimationClip& clip, GameObject& root, float time);

 private:
  struct Target {
    Ref<Transform> node;  // null: the curve's path finds nothing
    Color* color = nullptr;
    const Sprite** sprite = nullptr;
    // What the last sample left in place, to tell a held pose nobody has touched since.
    std::uint64_t version = 0;
    bool active = false;
    Color heldColor;
    const Sprite* heldSprite = nullptr;
  };
  void Bind(const AnimationClip& clip, GameObject& root);
  bool Untouched() const;
  bool Observed();
  void Remember();

  const AnimationClip* clip_ = nullptr;
  GameObject* root_ = nullptr;
  std::uint64_t edits_ = 0;
  std::vector<Target> targets_;
  // The last sample wrote nothing new, at this clamped time.
  bool settled_ = false;
  float settledTime_ = 0;
  // Whether physics reads the targets' transforms (it re-reads a body on every write, even of
  // the same pose): -1 until asked after a binding.
  int observed_ = -1;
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
