#include "platform/render/animation_clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/debug.h"
#include "platform/engine/game_object.h"
#include "platform/engine/hierarchy_edits.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"

namespace tf {
namespace {

struct PropertyName {
  const char* name;
  ClipProperty property;
  int component;
  int width;  // numbers per key
};
constexpr PropertyName Properties[] = {
    {"localPosition", ClipProperty::LocalPosition, -1, 3}, {"localPosition.x", ClipProperty::LocalPosition, 0, 1},
    {"localPosition.y", ClipProperty::LocalPosition, 1, 1}, {"localPosition.z", ClipProperty::LocalPosition, 2, 1},
    {"localScale", ClipProperty::LocalScale, -1, 3},       {"localScale.x", ClipProperty::LocalScale, 0, 1},
    {"localScale.y", ClipProperty::LocalScale, 1, 1},      {"localScale.z", ClipProperty::LocalScale, 2, 1},
    {"localEulerAngles.z", ClipProperty::LocalEulerZ, 0, 1}, {"active", ClipProperty::Active, 0, 1},
    {"sprite", ClipProperty::Sprite, 0, 0},                {"color", ClipProperty::Color, -1, 4},
    {"color.a", ClipProperty::Color, 3, 1},
};

// Index of the last key at or before t (0 when t is before the first).
size_t KeyAt(const std::vector<float>& times, float t) {
  auto it = std::upper_bound(times.begin(), times.end(), t);
  return it == times.begin() ? 0 : static_cast<size_t>(it - times.begin() - 1);
}

// The numbers of one key, held in place: clips are sampled every frame. A key has at most four
// numbers (a colour).
struct KeyValues {
  float v[4] = {0, 0, 0, 0};
  size_t count = 0;
  size_t size() const { return count; }
  float operator[](size_t k) const { return v[k]; }
};

KeyValues Interpolate(const ClipCurve& c, float t, bool step) {
  size_t i = KeyAt(c.times, t);
  const bool exact = step || i + 1 >= c.times.size() || t <= c.times[i];
  float span = exact ? 0 : c.times[i + 1] - c.times[i];
  float f = span > 0 ? (t - c.times[i]) / span : 1;
  KeyValues out;
  out.count = std::min<size_t>(c.values[i].size(), 4);
  for (size_t k = 0; k < out.count; ++k)
    out.v[k] = exact ? c.values[i][k] : c.values[i][k] + (c.values[i + 1][k] - c.values[i][k]) * f;
  return out;
}

Vector3 Apply(Vector3 v, const KeyValues& values, int component) {
  float* slots[3] = {&v.x, &v.y, &v.z};
  if (component >= 0) {
    *slots[component] = values[0];
  } else {
    for (size_t k = 0; k < values.size() && k < 3; ++k) *slots[k] = values[k];
  }
  return v;
}

AnimatedLook (*lookFinder)(GameObject&) = nullptr;

// Where a curve of `object` writes its colour and sprite: its SpriteRenderer, else what the UI
// finds there.
AnimatedLook LookOf(GameObject& object) {
  if (auto* r = object.GetComponent<SpriteRenderer>()) return {&r->color, &r->sprite};
  return lookFinder ? lookFinder(object) : AnimatedLook{};
}

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The node's local rotation with its Euler z set to `z` degrees and x and y kept. A rotation
// about z alone (what 2D content and the physics write-back make) has x and y of zero, and so
// Euler x and y of zero: for it the Euler round trip reduces to the products below, which give
// the same bits without the inverse trigonometry.
void SetLocalEulerZ(Transform& node, float z) {
  Quaternion q = node.localRotation();
  if (q.x != 0 || q.y != 0) {
    Vector3 e = node.localEulerAngles();
    node.SetLocalEulerAngles({e.x, e.y, z});
    return;
  }
  // The signed zeros that the round trip's Euler x and y would come back as.
  float sx = 2.0f * (q.w * q.x - q.y * q.z);
  float sy = 2.0f * (q.x * q.z + q.w * q.y);
  Quaternion qx{sx, 0.0f * sx, 0.0f * sx, 1};
  Quaternion qy{0.0f * sy, sy, 0.0f * sy, 1};
  // Quaternion::AngleAxis(z, {0, 0, 1}), whose axis is already of unit length.
  float half = z * Deg2Rad * 0.5f, s = std::sin(half);
  Quaternion qz{0.0f * s, 0.0f * s, s, std::cos(half)};
  node.SetLocalRotation(qy * qx * qz);
}

// Applies one curve at `t` to its resolved target; true when a value changed.
bool ApplyCurve(const ClipCurve& c, Transform& node, const AnimatedLook& look, float t) {
  switch (c.property) {
    case ClipProperty::LocalPosition: {
      Vector3 before = node.localPosition();
      node.SetLocalPosition(Apply(before, Interpolate(c, t, false), c.component));
      return !SameBits(before, node.localPosition());
    }
    case ClipProperty::LocalScale: {
      Vector3 before = node.localScale();
      node.SetLocalScale(Apply(before, Interpolate(c, t, false), c.component));
      return !SameBits(before, node.localScale());
    }
    case ClipProperty::LocalEulerZ: {
      Quaternion before = node.localRotation();
      SetLocalEulerZ(node, Interpolate(c, t, false)[0]);
      return !SameBits(before, node.localRotation());
    }
    case ClipProperty::Active: {
      GameObject& object = node.gameObject();
      bool on = Interpolate(c, t, true)[0] > 0.5f;
      if (object.activeSelf() == on) return false;
      object.SetActive(on);
      return true;
    }
    case ClipProperty::Sprite: {
      if (!look.sprite) return false;
      const Sprite* sprite = c.sprites[KeyAt(c.times, t)];
      if (*look.sprite == sprite) return false;
      *look.sprite = sprite;
      return true;
    }
    case ClipProperty::Color: {
      if (!look.color) return false;
      Color before = *look.color;
      KeyValues v = Interpolate(c, t, false);
      if (c.component == 3) look.color->a = v[0];
      else *look.color = {v[0], v[1], v[2], v.size() > 3 ? v[3] : 1.0f};
      return !SameBits(before, *look.color);
    }
  }
  return false;
}

bool HasLook(ClipProperty p) { return p == ClipProperty::Sprite || p == ClipProperty::Color; }

// Whether `node` or anything below it carries one of `types` (the physics components, which
// read the transforms they sit on).
bool CarriesAny(const Transform& node, const std::vector<const TypeInfo*>& types) {
  for (const auto& c : node.gameObject().components())
    for (const TypeInfo* type : types)
      if (type->isInstance(*c)) return true;
  for (int i = 0; i < node.childCount(); ++i)
    if (CarriesAny(*node.GetChild(i), types)) return true;
  return false;
}

}  // namespace

void SetAnimatedLookFinder(AnimatedLook (*finder)(GameObject&)) {
  lookFinder = finder;
  // Looks bound through the former finder are found again.
  HierarchyEdits::Note();
}

float WrapTime(float x, float length) {
  // The quotient's whole part times length is exact in double, and so is the difference, which
  // is the float that fmod returns. Times so long that the quotient loses whole steps go to fmod.
  double l = length, q = std::trunc(x / l);
  if (!(std::fabs(q) < 16777216.0)) return std::fmod(x, length);
  double r = x - q * l;
  // The double quotient may round across a whole step; the remainder then shows it.
  if (x >= 0) {
    if (r < 0) r += l;
    else if (r >= l) r -= l;
  } else {
    if (r > 0) r -= l;
    else if (r <= -l) r += l;
  }
  float wrapped = static_cast<float>(r);
  return wrapped == 0 ? std::copysign(0.0f, x) : wrapped;
}

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
  float t = std::clamp(time, 0.0f, length);
  for (const ClipCurve& c : curves) {
    if (c.times.empty()) continue;
    Transform* node = c.path.empty() ? &root.transform() : root.transform().Find(c.path);
    if (!node) continue;
    ApplyCurve(c, *node, HasLook(c.property) ? LookOf(node->gameObject()) : AnimatedLook{}, t);
  }
}

void ClipBinding::Bind(const AnimationClip& clip, GameObject& root) {
  clip_ = &clip;
  root_ = &root;
  edits_ = HierarchyEdits::count();
  settled_ = false;
  observed_ = -1;
  targets_.resize(clip.curves.size());
  for (size_t i = 0; i < targets_.size(); ++i) {
    const ClipCurve& c = clip.curves[i];
    Target& target = targets_[i];
    Transform* node = c.path.empty() ? &root.transform() : root.transform().Find(c.path);
    target.node = node;
    AnimatedLook look = node && HasLook(c.property) ? LookOf(node->gameObject()) : AnimatedLook{};
    target.color = look.color;
    target.sprite = look.sprite;
  }
}

void ClipBinding::Sample(const AnimationClip& clip, GameObject& root, float time) {
  if (&clip != clip_ || &root != root_ || edits_ != HierarchyEdits::count() || targets_.size() != clip.curves.size())
    Bind(clip, root);
  float t = std::clamp(time, 0.0f, clip.length);
  if (settled_ && SameBits(t, settledTime_) && Untouched() && !Observed()) return;
  bool changed = false;
  for (size_t i = 0; i < targets_.size(); ++i) {
    // Switching an object on or off runs its behaviours' hooks, which may edit the hierarchy.
    if (edits_ != HierarchyEdits::count()) Bind(clip, root);
    const ClipCurve& c = clip.curves[i];
    Transform* node = targets_[i].node.get();
    if (c.times.empty() || !node) continue;
    changed |= ApplyCurve(c, *node, {targets_[i].color, targets_[i].sprite}, t);
  }
  settled_ = !changed && edits_ == HierarchyEdits::count();
  settledTime_ = t;
  if (settled_) Remember();
}

void ClipBinding::Remember() {
  for (Target& target : targets_) {
    Transform* node = target.node.get();
    if (!node) continue;
    target.version = node->version();
    target.active = node->gameObject().activeSelf();
    if (target.color) target.heldColor = *target.color;
    if (target.sprite) target.heldSprite = *target.sprite;
  }
}

bool ClipBinding::Untouched() const {
  for (size_t i = 0; i < targets_.size(); ++i) {
    const Target& target = targets_[i];
    const Transform* node = target.node.get();
    if (!node) continue;
    switch (clip_->curves[i].property) {
      case ClipProperty::LocalPosition:
      case ClipProperty::LocalScale:
      case ClipProperty::LocalEulerZ:
        if (node->version() != target.version) return false;
        break;
      case ClipProperty::Active:
        if (node->gameObject().activeSelf() != target.active) return false;
        break;
      case ClipProperty::Sprite:
        if (target.sprite && *target.sprite != target.heldSprite) return false;
        break;
      case ClipProperty::Color:
        if (target.color && !SameBits(*target.color, target.heldColor)) return false;
        break;
    }
  }
  return true;
}

bool ClipBinding::Observed() {
  if (observed_ < 0) {
    std::vector<const TypeInfo*> physics;
    for (const char* name : {"Rigidbody2D", "Collider2D"})
      if (const TypeInfo* type = TypeRegistry::Find(name); type && type->isInstance) physics.push_back(type);
    observed_ = 0;
    for (size_t i = 0; i < targets_.size() && !observed_; ++i) {
      const Transform* node = targets_[i].node.get();
      if (node && !HasLook(clip_->curves[i].property) && clip_->curves[i].property != ClipProperty::Active)
        observed_ = CarriesAny(*node, physics);
    }
  }
  return observed_ != 0;
}

void AnimationClip::FireEvents(GameObject& root, float from, float to) const {
  if (events.empty()) return;
  const Ref<GameObject> alive(&root);
  for (const ClipEvent& e : events) {
    if (!(e.time > from && e.time <= to)) continue;
    bool called = false;
    // By index, testing the object after each call: an operation may add components to it or
    // destroy it.
    for (size_t i = 0; i < root.components().size(); ++i) {
      Component& component = *root.components()[i];
      const TypeInfo* info = TypeRegistry::Find(typeid(component));
      const OperationInfo* op = info ? info->FindOperation(e.function) : nullptr;
      if (!op) continue;
      op->call(component, OperationArgument{});
      called = true;
      if (!alive) return;
    }
    if (!called) Debug::LogWarning("AnimationClip '" + name() + "': no component of '" + root.name() +
                                   "' has an operation named '" + e.function + "'");
  }
}

bool FieldCodec<ClipCurve>::Read(const nlohmann::json& j, ClipCurve& v, ReadContext& ctx) {
  if (!j.is_object()) return ctx.Fail("expected {\"path\", \"property\", \"keys\"}");
  if (j.contains("path")) {
    auto scope = ctx.Enter("path");
    if (!FieldCodec<std::string>::Read(j["path"], v.path, ctx)) return false;
  }
  const PropertyName* found = nullptr;
  {
    auto scope = ctx.Enter("property");
    std::string name = j.value("property", "");
    for (const PropertyName& p : Properties)
      if (name == p.name) found = &p;
    if (!found) {
      std::string expected = "expected one of";
      for (const PropertyName& p : Properties) expected += std::string(" \"") + p.name + "\"";
      return ctx.Fail(expected);
    }
  }
  v.property = found->property;
  v.component = found->component;
  auto scope = ctx.Enter("keys");
  const nlohmann::json* keys = j.contains("keys") ? &j["keys"] : nullptr;
  if (!keys || !keys->is_array() || keys->empty()) return ctx.Fail("expected a non-empty list of [time, value...]");
  v.times.clear();
  v.values.clear();
  v.sprites.clear();
  for (size_t i = 0; i < keys->size(); ++i) {
    auto keyScope = ctx.Enter(i);
    const nlohmann::json& k = (*keys)[i];
    if (!k.is_array() || k.empty() || !k[0].is_number()) return ctx.Fail("expected [time, value...]");
    float time = k[0].get<float>();
    if (!v.times.empty() && time < v.times.back()) return ctx.Fail("expected keys in time order");
    std::vector<float> numbers;
    if (v.property == ClipProperty::Sprite) {
      if (k.size() != 2 || !(k[1].is_string() || k[1].is_null())) return ctx.Fail("expected [time, sprite path]");
      v.sprites.push_back(k[1].is_null() ? nullptr : Sprite::Load(k[1].get<std::string>()));
      numbers.push_back(0);
    } else if (v.property == ClipProperty::Active) {
      if (k.size() != 2 || !k[1].is_boolean()) return ctx.Fail("expected [time, true or false]");
      numbers.push_back(k[1].get<bool>() ? 1.0f : 0.0f);
    } else {
      size_t width = static_cast<size_t>(found->width);
      // Colours may leave out alpha; vectors may leave out z.
      size_t least = width == 4 ? 3 : width == 3 ? 2 : 1;
      if (k.size() - 1 < least || k.size() - 1 > width) return ctx.Fail("expected [time, " + std::to_string(width) + " numbers]");
      for (size_t n = 1; n < k.size(); ++n) {
        if (!k[n].is_number()) return ctx.Fail("expected numbers after the time");
        numbers.push_back(k[n].get<float>());
      }
      if (v.property == ClipProperty::Color && numbers.size() == 3) numbers.push_back(1);
    }
    v.times.push_back(time);
    v.values.push_back(std::move(numbers));
  }
  // Vector keys without z keep the node's z: sample the first two components only.
  if (v.component < 0 && v.property != ClipProperty::Color && v.values.front().size() == 2)
    for (auto& values : v.values) values.resize(2);
  return true;
}

void FieldCodec<ClipCurve>::Write(const ClipCurve& v, nlohmann::json& j) {
  j = {{"path", v.path}};
  for (const PropertyName& p : Properties)
    if (p.property == v.property && p.component == v.component) j["property"] = p.name;
  nlohmann::json keys = nlohmann::json::array();
  for (size_t i = 0; i < v.times.size(); ++i) {
    nlohmann::json k = {v.times[i]};
    if (v.property == ClipProperty::Sprite) k.push_back(v.sprites[i] ? nlohmann::json(v.sprites[i]->path()) : nullptr);
    else if (v.property == ClipProperty::Active) k.push_back(v.values[i][0] > 0.5f);
    else for (float f : v.values[i]) k.push_back(f);
    keys.push_back(k);
  }
  j["keys"] = keys;
}

bool FieldCodec<ClipEvent>::Read(const nlohmann::json& j, ClipEvent& v, ReadContext& ctx) {
  if (!j.is_object() || !j.contains("function") || !j["function"].is_string())
    return ctx.Fail("expected {\"time\": seconds, \"function\": operation name}");
  v.function = j["function"].get<std::string>();
  auto scope = ctx.Enter("time");
  return !j.contains("time") || FieldCodec<float>::Read(j["time"], v.time, ctx);
}

bool FieldCodec<AnimationClip*>::Read(const nlohmann::json& j, AnimationClip*& v, ReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  if (!j.is_string()) return ctx.Fail("expected a clip resource path such as \"Animations/PumpDown\"");
  v = Resources::Load<AnimationClip>(j.get<std::string>());
  return true;
}

TF_REGISTER(AnimationClip) {
  type.Field("length", &AnimationClip::length)
      .Field("loop", &AnimationClip::loop)
      .Field("curves", &AnimationClip::curves)
      .Field("events", &AnimationClip::events);
}

}  // namespace tf
