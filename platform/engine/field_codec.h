#pragma once
// How a field of a registered type is read from content JSON, written back and copied by
// Instantiate. Modules add specialisations of FieldCodec<T> for their own value types
// (sprites, sounds, prefabs, wired notifications).

#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace tf {

/// Where a value is being read from, how to resolve "#id" references, and the errors so far.
/// Every error reads "<file>: <JSON path>: <what was expected>".
class ReadContext {
 public:
  explicit ReadContext(std::string file) : file_(std::move(file)) {}

  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }
  /// Records one error at the current path; returns false so readers can `return ctx.Fail(..)`.
  bool Fail(std::string_view expected);
  const std::vector<std::string>& errors() const { return errors_; }
  bool ok() const { return errors_.empty(); }

  class Scope {
   public:
    Scope(ReadContext& ctx, std::string_view segment);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadContext& ctx_;
    size_t previous_;
  };
  /// Appends "/segment" to the path until the returned scope ends.
  Scope Enter(std::string_view segment) { return Scope(*this, segment); }
  Scope Enter(size_t index) { return Scope(*this, std::to_string(index)); }

  /// Resolves "id" of a "#id" reference; unset for content without objects (assets).
  std::function<GameObject*(std::string_view id)> resolveObject;
  /// Says why `id` did not resolve, for the error line; unset reads "no object with that id in
  /// this file".
  std::function<std::string(std::string_view id)> explainUnresolved;

 private:
  std::string file_;
  std::string path_;
  std::vector<std::string> errors_;
};

/// Maps originals to their copies while Instantiate clones a hierarchy, so that references
/// inside the copied hierarchy point at the copies and references outside it stay.
class CloneContext {
 public:
  void Map(const Object* original, Object* copy) { map_[original] = copy; }
  template <class T>
  T* Remap(T* original) const {
    if (!original) return nullptr;
    auto it = map_.find(original);
    if (it == map_.end()) return original;
    return dynamic_cast<T*>(it->second);
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

/// Names of registered enumerations, for reading and writing them as text.
class EnumNames {
 public:
  static void Add(std::type_index type, std::vector<std::pair<std::string, long long>> names);
  static const std::vector<std::pair<std::string, long long>>* Find(std::type_index type);
};

/// The argument of an operation called by a wired notification.
struct OperationArgument {
  std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>> value;

  template <class A>
  static const char* KindOf() {
    if constexpr (std::is_same_v<A, bool>) return "bool";
    else if constexpr (std::is_same_v<A, int>) return "int";
    else if constexpr (std::is_same_v<A, float>) return "float";
    else if constexpr (std::is_same_v<A, std::string>) return "string";
    else if constexpr (std::is_same_v<A, GameObject*>) return "object";
    else static_assert(sizeof(A) == 0, "operations take bool, int, float, std::string or GameObject*");
  }
  template <class A>
  A As() const {
    if constexpr (std::is_same_v<A, GameObject*>) {
      auto* ref = std::get_if<Ref<GameObject>>(&value);
      return ref ? ref->get() : nullptr;
    } else {
      auto* v = std::get_if<A>(&value);
      return v ? *v : A{};
    }
  }
};

template <class T, class Enable = void>
struct FieldCodec;

namespace detail {
template <class T>
struct PlainCodec {
  static void Write(const T& v, nlohmann::json& j) { j = v; }
  static void Copy(const T& from, T& to, CloneContext&) { to = from; }
};
}  // namespace detail

template <>
struct FieldCodec<bool> : detail::PlainCodec<bool> {
  static bool Read(const nlohmann::json& j, bool& v, ReadContext& ctx) {
    if (!j.is_boolean()) return ctx.Fail("expected true or false");
    v = j.get<bool>();
    return true;
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : detail::PlainCodec<T> {
  static bool Read(const nlohmann::json& j, T& v, ReadContext& ctx) {
    if (!j.is_number_integer()) return ctx.Fail("expected a whole number");
    v = j.get<T>();
    return true;
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : detail::PlainCodec<T> {
  static bool Read(const nlohmann::json& j, T& v, ReadContext& ctx) {
    if (!j.is_number()) return ctx.Fail("expected a number");
    v = j.get<T>();
    return true;
  }
};

template <>
struct FieldCodec<std::string> : detail::PlainCodec<std::string> {
  static bool Read(const nlohmann::json& j, std::string& v, ReadContext& ctx) {
    if (!j.is_string()) return ctx.Fail("expected a text");
    v = j.get<std::string>();
    return true;
  }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool Read(const nlohmann::json& j, E& v, ReadContext& ctx) {
    const auto* names = EnumNames::Find(typeid(E));
    if (names && j.is_string())
      for (const auto& [name, value] : *names)
        if (name == j.get<std::string>()) {
          v = static_cast<E>(value);
          return true;
        }
    std::string expected = "expected one of";
    if (names)
      for (const auto& [name, value] : *names) expected += " \"" + name + "\"";
    return ctx.Fail(expected);
  }
  static void Write(const E& v, nlohmann::json& j) {
    if (const auto* names = EnumNames::Find(typeid(E)))
      for (const auto& [name, value] : *names)
        if (value == static_cast<long long>(v)) {
          j = name;
          return;
        }
    j = static_cast<long long>(v);
  }
  static void Copy(const E& from, E& to, CloneContext&) { to = from; }
};

/// Reads a fixed-length array of numbers; false (and an error) when it is not one.
bool ReadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, ReadContext& ctx,
                std::string_view expected);

template <>
struct FieldCodec<Vector2> {
  static bool Read(const nlohmann::json& j, Vector2& v, ReadContext& ctx) {
    float f[2];
    if (!ReadFloats(j, f, 2, 2, ctx, "expected [x, y]")) return false;
    v = {f[0], f[1]};
    return true;
  }
  static void Write(const Vector2& v, nlohmann::json& j) { j = {v.x, v.y}; }
  static void Copy(const Vector2& from, Vector2& to, CloneContext&) { to = from; }
};

template <>
struct FieldCodec<Vector3> {
  static bool Read(const nlohmann::json& j, Vector3& v, ReadContext& ctx) {
    float f[3] = {0, 0, 0};
    if (!ReadFloats(j, f, 2, 3, ctx, "expected [x, y] or [x, y, z]")) return false;
    v = {f[0], f[1], f[2]};
    return true;
  }
  static void Write(const Vector3& v, nlohmann::json& j) { j = {v.x, v.y, v.z}; }
  static void Copy(const Vector3& from, Vector3& to, CloneContext&) { to = from; }
};

/// Colours are [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static bool Read(const nlohmann::json& j, Color& v, ReadContext& ctx);
  static void Write(const Color& v, nlohmann::json& j) { j = {v.r, v.g, v.b, v.a}; }
  static void Copy(const Color& from, Color& to, CloneContext&) { to = from; }
};

/// "#id" names an object of the same file; "#id/Type" a component on it; null for none.
GameObject* ResolveObjectReference(const nlohmann::json& j, ReadContext& ctx, std::string* componentType);
Component* FindComponentByTypeName(GameObject& object, std::string_view typeName);

template <class T>
struct FieldCodec<Ref<T>> {
  static bool Read(const nlohmann::json& j, Ref<T>& v, ReadContext& ctx) {
    if (j.is_null()) {
      v = nullptr;
      return true;
    }
    std::string typeName;
    GameObject* object = ResolveObjectReference(j, ctx, &typeName);
    if (!object) return false;
    if constexpr (std::is_same_v<T, GameObject>) {
      v = object;
      return true;
    } else {
      T* target = nullptr;
      if constexpr (std::is_same_v<T, Transform>)
        target = &object->transform();
      else if (typeName.empty())
        target = object->GetComponent<T>();
      else
        target = dynamic_cast<T*>(FindComponentByTypeName(*object, typeName));
      if (!target) return ctx.Fail("expected a reference to an object carrying the component it names");
      v = target;
      return true;
    }
  }
  static void Write(const Ref<T>& v, nlohmann::json& j) { j = nullptr; }
  static void Copy(const Ref<T>& from, Ref<T>& to, CloneContext& ctx) { to = ctx.Remap(from.get()); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static bool Read(const nlohmann::json& j, std::vector<T>& v, ReadContext& ctx) {
    if (!j.is_array()) return ctx.Fail("expected a list");
    std::vector<T> out(j.size());
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      auto scope = ctx.Enter(i);
      ok = FieldCodec<T>::Read(j[i], out[i], ctx) && ok;
    }
    if (ok) v = std::move(out);
    return ok;
  }
  static void Write(const std::vector<T>& v, nlohmann::json& j) {
    j = nlohmann::json::array();
    for (const T& e : v) {
      nlohmann::json item;
      FieldCodec<T>::Write(e, item);
      j.push_back(std::move(item));
    }
  }
  static void Copy(const std::vector<T>& from, std::vector<T>& to, CloneContext& ctx) {
    to.clear();
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) FieldCodec<T>::Copy(from[i], to[i], ctx);
  }
};

}  // namespace tf
