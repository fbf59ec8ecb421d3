/*
 * Loads prefabs and data assets from JSON files, caches them by path, and builds live objects from
 * a prefab or by copying an existing object. LoadPrefab and LoadAsset look in their cache first,
 * then check the path, parse the file and store the result; a failed load stores nothing, so the
 * next call tries again. Both ways of instantiating work between Lifecycle::BeginBuild and
 * EndBuild and refresh the finished root only when no outer build is still running. Scene loads
 * act as the clock that drops old level prefabs.
 */
#include "platform/engine/resources.h"

#include <cstdint>
#include <filesystem>
#include <map>

#include "platform/engine/application.h"
#include "platform/engine/content_loader.h"
#include "platform/engine/debug.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/scene.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/type_registry.h"

namespace tf {
namespace {

struct CachedPrefab {
  std::unique_ptr<Prefab> prefab;
  // The number of scene loads seen when it was last handed out.
  std::uint64_t lastLoad = 0;
};

// sceneLoads moves only once the listener is registered, so it is a relative clock: it has meaning
// only when compared with an entry's lastLoad.
struct PrefabCacheState {
  std::map<std::string, CachedPrefab> prefabs;
  std::uint64_t sceneLoads = 0;
  bool listening = false;
};

PrefabCacheState& PrefabCache() {
  static PrefabCacheState cache;
  return cache;
}

bool IsLevelPrefab(const std::string& path) { return path.rfind("Levels/", 0) == 0; }

// A level prefab handed out while scene N is active may also be built into scene N+1 (which is
// built before N goes); once N+1 has gone too, nothing can still hold it.
void ForgetLevelsOfGoneScenes(Scene&) {
  PrefabCacheState& cache = PrefabCache();
  ++cache.sceneLoads;
  // A level handed out at count 3 survives the load that makes the count 4 (3 + 1 < 4 is false)
  // and is dropped by the one that makes it 5. Dropping it frees the Prefab, so pointers to it end
  // there.
  std::erase_if(cache.prefabs, [&](const auto& entry) {
    return IsLevelPrefab(entry.first) && entry.second.lastLoad + 1 < cache.sceneLoads;
  });
}

std::map<std::string, std::unique_ptr<ScriptableObject>>& AssetCache() {
  static std::map<std::string, std::unique_ptr<ScriptableObject>> cache;
  return cache;
}

bool IsSafePath(const std::string& path) { return Resources::IsContentPath(path); }

// Without an error code the check throws on a name the file system refuses (too long, say),
// and a path in content must be refused with a line, not end the program.
bool IsFile(const std::string& file) {
  std::error_code error;
  return std::filesystem::is_regular_file(file, error);
}

std::string FileOf(const std::string& path) {
  return (Application::contentPath() / "Resources" / (path + ".json")).string();
}

}  // namespace

Prefab::Prefab(std::string path, std::string file, nlohmann::json document)
    : path_(std::move(path)), file_(std::move(file)), document_(std::move(document)) {
  size_t slash = path_.rfind('/');
  name_ = slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

// Compares whole parts of the path, so "a..b" passes while "a/../b" is refused. Backslashes are
// refused outright because only some platforms treat them as separators, and the split into parts
// would differ between them.
bool Resources::IsContentPath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
  for (const auto& part : std::filesystem::path(path))
    if (part == "..") return false;
  return true;
}

bool Resources::Exists(const std::string& path) {
  return IsSafePath(path) && IsFile(FileOf(path));
}

const Prefab* Resources::LoadPrefab(const std::string& path) {
  PrefabCacheState& state = PrefabCache();
  auto& cache = state.prefabs;
  if (auto it = cache.find(path); it != cache.end()) {
    // A hit renews the stamp, so a level that is asked for again is kept until the second scene
    // load after this call.
    it->second.lastLoad = state.sceneLoads;
    return it->second.prefab.get();
  }
  if (!IsSafePath(path)) {
    Debug::LogError("Resources: \"" + path + "\" is not a resource path");
    return nullptr;
  }
  const std::string file = FileOf(path);
  if (!IsFile(file)) {
    Debug::LogError("Resources: no resource at \"" + path + "\" (" + file + ")");
    return nullptr;
  }
  nlohmann::json doc = ContentLoader::ReadJsonFile(file);
  if (doc.is_discarded()) return nullptr;
  // The flag keeps the listener from being added twice, which would count each scene load double
  // and drop levels too early.
  if (IsLevelPrefab(path) && !state.listening) {
    state.listening = true;
    SceneManager::AddSceneLoadedListener(ForgetLevelsOfGoneScenes);
  }
  auto prefab = std::make_unique<Prefab>(path, file, std::move(doc));
  return (cache[path] = CachedPrefab{std::move(prefab), state.sceneLoads}).prefab.get();
}

bool Resources::IsPrefabCached(const std::string& path) { return PrefabCache().prefabs.contains(path); }

ScriptableObject* Resources::LoadAsset(const std::string& path, std::type_index expected) {
  auto& cache = AssetCache();
  const TypeInfo* wanted = TypeRegistry::Find(expected);
  // Used for cached and fresh assets alike. When the wanted type is not registered or has no
  // isInstance test, the asset is let through, and the dynamic_cast in Load turns a mismatch into
  // null.
  auto matches = [&](ScriptableObject* asset) -> ScriptableObject* {
    if (wanted && wanted->isInstance && !wanted->isInstance(*asset)) {
      Debug::LogError("Resources: \"" + path + "\" is not a " + wanted->name);
      return nullptr;
    }
    return asset;
  };
  if (auto it = cache.find(path); it != cache.end()) return matches(it->second.get());
  if (!IsSafePath(path) || !IsFile(FileOf(path))) {
    Debug::LogError("Resources: no resource at \"" + path + "\"");
    return nullptr;
  }
  const std::string file = FileOf(path);
  nlohmann::json doc = ContentLoader::ReadJsonFile(file);
  if (doc.is_discarded()) return nullptr;
  ReadContext ctx(file);
  // is_object() has to come first, since value() throws on JSON that is not an object.
  const TypeInfo* info = doc.is_object() && doc.value("type", nlohmann::json()).is_string()
                             ? TypeRegistry::Find(doc["type"].get<std::string>())
                             : nullptr;
  if (!info || !info->createAsset) {
    auto scope = ctx.Enter("type");
    ctx.Fail("expected the name of a registered asset type");
    Debug::LogError(ctx.errors().front());
    return nullptr;
  }
  std::unique_ptr<ScriptableObject> asset = info->createAsset();
  // Errors are gathered over all the keys before the check below, so one run reports every bad
  // field of the file. After any error the half-filled asset is freed and never reaches the cache.
  for (const auto& [key, value] : doc.items()) {
    if (key == "type") continue;
    auto scope = ctx.Enter(key);
    if (const FieldInfo* f = info->FindField(key))
      f->read(*asset, value, ctx);
    else
      ctx.Fail("unknown field \"" + key + "\" of " + info->name);
  }
  if (!ctx.ok()) {
    for (const std::string& e : ctx.errors()) Debug::LogError(e);
    return nullptr;
  }
  size_t slash = path.rfind('/');
  asset->SetName(slash == std::string::npos ? path : path.substr(slash + 1));
  // Cached before the type test: a request for the wrong type gets null, but the asset stays for a
  // later request of the right type.
  return matches((cache[path] = std::move(asset)).get());
}

// Frees the cached objects, so pointers handed out earlier must not be used afterwards. The
// scene-load count and the listener flag stay, and no second listener is added later.
void Resources::UnloadAll() {
  PrefabCache().prefabs.clear();
  AssetCache().clear();
}

namespace {
struct Pose {
  Vector3 position;
  Quaternion rotation;
};

// Builds asleep, then names and poses the root, so that Awake, OnEnable and the bodies they
// create see the instance as it will stay.
GameObject* InstantiatePrefab(const Prefab* prefab, Transform* parent, const Pose* pose) {
  if (!prefab) {
    Debug::LogError("Instantiate: the prefab is null");
    return nullptr;
  }
  // A parent decides the scene; the active scene is used only for an instance without one.
  Scene& scene = parent ? parent->gameObject().scene() : SceneManager::GetActiveScene();
  Lifecycle::BeginBuild();
  BuildResult result = ContentLoader::BuildPrefab(*prefab, scene, parent);
  GameObject* root = result.ok() && !result.roots.empty() ? result.roots.front() : nullptr;
  if (root) {
    root->SetName(prefab->name() + "(Clone)");
    if (pose) {
      root->transform().SetPosition(pose->position);
      root->transform().SetRotation(pose->rotation);
    }
  }
  // Runs after a failed build too, to balance BeginBuild. IsBuilding() is asked only after it, so
  // a true answer means an outer build is still open, and the refresh is left to that one.
  Lifecycle::EndBuild();
  if (root && !Lifecycle::IsBuilding()) Lifecycle::Refresh(*root);
  return root;
}
}  // namespace

GameObject* Instantiate(const Prefab* prefab, Transform* parent) { return InstantiatePrefab(prefab, parent, nullptr); }

GameObject* Instantiate(const Prefab* prefab, Vector3 position, Quaternion rotation, Transform* parent) {
  Pose pose{position, rotation};
  return InstantiatePrefab(prefab, parent, &pose);
}

namespace {
// Lists parents before their children, with the root at index 0. The copying below relies on that:
// copies.front() is the new root, and the parenting loop can start at 1.
void CollectPreorder(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (int i = 0; i < root.transform().childCount(); ++i)
    CollectPreorder(root.transform().GetChild(i)->gameObject(), out);
}
}  // namespace

// Works in passes: create each copy with its components and record old-to-new pairs in ctx, then
// rebuild the parent links, then copy the fields. References can be redirected only once the whole
// map is filled.
GameObject* Instantiate(GameObject* original, Transform* parent) {
  if (!original) {
    Debug::LogError("Instantiate: the object to copy is null");
    return nullptr;
  }
  std::vector<GameObject*> originals;
  CollectPreorder(*original, originals);
  Scene& scene = parent ? parent->gameObject().scene() : SceneManager::GetActiveScene();

  CloneContext ctx;
  std::vector<std::pair<Component*, Component*>> pairs;
  std::vector<GameObject*> copies;
  Lifecycle::BeginBuild();
  for (GameObject* o : originals) {
    GameObject* copy = scene.Create(o == original ? o->name() + "(Clone)" : o->name());
    copies.push_back(copy);
    copy->SetTag(o->tag());
    copy->SetActive(o->activeSelf());
    ctx.Map(o, copy);
    ctx.Map(&o->transform(), &copy->transform());
    copy->transform().SetLocalPosition(o->transform().localPosition());
    copy->transform().SetLocalRotation(o->transform().localRotation());
    copy->transform().SetLocalScale(o->transform().localScale());
    for (const auto& c : o->components()) {
      // The copy already has its own transform, which was mapped and posed above, so adding
      // another is skipped.
      if (c.get() == &o->transform()) continue;
      const TypeInfo* info = TypeRegistry::Find(typeid(*c));
      if (!info || !info->createComponent) {
        Debug::LogError("Instantiate: " + o->name() + " has a component of an unregistered type; it is not copied");
        continue;
      }
      Component* made = copy->AddComponent(info->name);
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) static_cast<Behaviour*>(made)->SetEnabled(b->enabled());
      ctx.Map(c.get(), made);
      pairs.emplace_back(c.get(), made);
    }
  }
  // Each original here lies below the root, so its parent was collected and mapped too, and Remap
  // finds the matching copy.
  for (size_t i = 1; i < originals.size(); ++i) {
    Transform* p = originals[i]->transform().parent();
    copies[i]->transform().SetParent(ctx.Remap(p), false);
  }
  GameObject* root = copies.front();
  if (parent) {
    root->transform().SetParent(parent, false);
  } else {
    // Without a parent, the local pose copied earlier would lose whatever the original's parents
    // add, so the world position and rotation replace it.
    root->transform().SetPosition(original->transform().position());
    root->transform().SetRotation(original->transform().rotation());
  }
  // Done before EndBuild, so the fields are filled in before the refresh. Find cannot give null
  // here, because pairs holds only components whose type was found above.
  for (auto& [from, to] : pairs) {
    const TypeInfo* info = TypeRegistry::Find(typeid(*from));
    for (const FieldInfo* f : info->AllFields()) f->copy(*from, *to, ctx);
  }
  Lifecycle::EndBuild();
  if (!Lifecycle::IsBuilding()) Lifecycle::Refresh(*root);
  return root;
}

// Loads the prefab while the field is being read, so a bad path is reported with the content that
// names it and not at the first Instantiate. An explicit null is valid and leaves the field empty.
bool FieldCodec<const Prefab*>::Read(const nlohmann::json& j, const Prefab*& v, ReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  if (!j.is_string()) return ctx.Fail("expected a prefab resource path");
  v = Resources::LoadPrefab(j.get<std::string>());
  return v || ctx.Fail("expected an existing prefab \"" + j.get<std::string>() + "\"");
}

}  // namespace tf
