#pragma once
// Resources: prefabs and data assets under content/Resources/, loaded by path without the
// ".json" ending ("Levels/Ear1", "Configurations/SDKConfiguration"). Loaded resources are
// cached for the life of the process, except level prefabs (under "Levels/"): a level is built
// once per scene, so each is kept only until the scene after the one it was last loaded for has
// gone, and a session's heap does not grow level after level. A missing resource is a null
// result and one error line.

#include <memory>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "platform/engine/field_codec.h"
#include "platform/engine/math.h"
#include "platform/engine/scriptable_object.h"

namespace tf {

/// A parsed prefab document; Instantiate builds objects from it.
class Prefab {
 public:
  Prefab(std::string path, std::string file, nlohmann::json document);
  /// The resource path ("Levels/Ear1").
  const std::string& path() const { return path_; }
  /// The last part of the path ("Ear1"); instances are named after it with "(Clone)".
  const std::string& name() const { return name_; }
  /// The file it was read from, for error messages.
  const std::string& file() const { return file_; }
  const nlohmann::json& document() const { return document_; }

 private:
  std::string path_, name_, file_;
  nlohmann::json document_;
};

class Resources {
 public:
  /// The prefab at content/Resources/<path>.json, or nullptr (and an error line) when it is
  /// missing or not valid JSON. The pointer stays valid for the life of the process, or for a
  /// level prefab until the second scene load after this call. Main thread.
  static const Prefab* LoadPrefab(const std::string& path);
  /// The data asset at <path>, which must be of type T (or derived); nullptr and an error line
  /// when missing, malformed or of another type. The same object is returned on every call.
  template <class T>
  static T* Load(const std::string& path) {
    return dynamic_cast<T*>(LoadAsset(path, typeid(T)));
  }
  static ScriptableObject* LoadAsset(const std::string& path, std::type_index expected);
  /// Whether content/Resources/<path>.json exists (no error when it does not).
  static bool Exists(const std::string& path);
  /// Whether `path` (of a resource, sprite, sound or material) stays inside the content folder:
  /// relative, not empty, and without "..". Content that names anything else is refused.
  static bool IsContentPath(const std::string& path);
  /// Whether the prefab at `path` is held in memory now (no load, no error).
  static bool IsPrefabCached(const std::string& path);
  /// Forgets every cached resource (tests and content reloads).
  static void UnloadAll();
};

/// Builds an instance of `prefab` in the active scene, under `parent` when given, named
/// "<prefab name>(Clone)"; its Awake/OnEnable run already named. Returns nullptr (after
/// logging) when the prefab's content is bad; nothing of a failed instance stays in the scene.
GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);
/// As above, with the root at world `position` and `rotation` before anything in it wakes.
GameObject* Instantiate(const Prefab* prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
/// Copies a live object and everything below it, with references inside the copy pointing
/// at the copy. The copy is named "<name>(Clone)" and keeps the original's world pose.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);

/// Prefab fields in content are resource paths: "bulletPrefab": "Prefabs/Dirt".
template <>
struct FieldCodec<const Prefab*> {
  static bool Read(const nlohmann::json& j, const Prefab*& v, ReadContext& ctx);
  static void Write(const Prefab* const& v, nlohmann::json& j) { j = v ? nlohmann::json(v->path()) : nullptr; }
  static void Copy(const Prefab* const& from, const Prefab*& to, CloneContext&) { to = from; }
};

}  // namespace tf
