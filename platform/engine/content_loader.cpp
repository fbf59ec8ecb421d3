/*
 * Turns JSON documents into game objects, for scenes and for prefabs, and reads such documents
 * from disk. A Builder first creates every object and notes its parent and component fields, then
 * links parents, and fills fields last, so that references may point forward in the document. A
 * placed prefab is built by a nested Builder, whose errors and ids pass to the outer one. Any
 * error destroys all that the document built; otherwise the roots are woken once no build is
 * running any more.
 */
#include "platform/engine/content_loader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "platform/engine/debug.h"
#include "platform/engine/id_path.h"
#include "platform/engine/lifecycle.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/tags.h"
#include "platform/engine/type_registry.h"

namespace tf {
namespace {

// Prefab paths being built, innermost last, to refuse prefabs that contain themselves.
std::vector<std::string>& PrefabStack() {
  static std::vector<std::string> stack;
  return stack;
}

// Documents being built right now. A nested build (a placed prefab) hands its errors to the
// build around it, so only the outermost one logs them.
int runningBuilds = 0;

// A component whose fields wait until all objects exist. The json pointer leads into the document
// being built, which must therefore outlive the Builder; path is kept for error messages.
struct PendingFields {
  Component* component;
  const nlohmann::json* json;
  std::string path;
};

// A parent named by id, resolved after the walk because the parent may stand later in the document
// than its child.
struct PendingParent {
  GameObject* child;
  std::string parentId;
  std::string path;
};

// The keys an "inner" override may give an object of a placed prefab.
constexpr std::string_view InnerKeys[] = {"active", "position", "rotation", "scale", "name", "tag", "set"};

// Declared ahead because the two call each other: Builder places prefabs through it, and it runs a
// Builder of its own.
BuildResult BuildPrefabDocument(const Prefab& prefab, Scene& scene, Transform* parent,
                                std::shared_ptr<IdScope>* ids);

// Builds one document and is used for a single Run. Errors are collected rather than thrown, so
// one load reports as many problems as it can find.
class Builder {
 public:
  // The two resolvers capture this, so a Builder must stay where it was constructed. They look ids
  // up when called, which is in FillFields, when ids_ is complete.
  Builder(const std::string& file, Scene& scene, bool oneRoot)
      : ctx_(file), scene_(scene), oneRoot_(oneRoot), ids_(std::make_shared<IdScope>()) {
    ctx_.resolveObject = [this](std::string_view path) { return ids_->Resolve(path); };
    ctx_.explainUnresolved = [this](std::string_view path) {
      std::string why;
      ids_->Resolve(path, &why);
      return why;
    };
  }

  /// The document's ids, with the insides of the prefabs it placed, once Run is done.
  std::shared_ptr<IdScope> ids() const { return ids_; }

  // The three passes must keep this order: links need all ids, and fields are read when the
  // hierarchy already stands. Finish also runs after a malformed document, so every path returns
  // through the same error handling.
  BuildResult Run(const nlohmann::json& doc, Transform* parent) {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
      ctx_.Fail("expected {\"objects\": [...]}");
      return Finish(parent);
    }
    const auto& objects = doc["objects"];
    {
      auto scope = ctx_.Enter("objects");
      for (size_t i = 0; i < objects.size(); ++i) {
        auto item = ctx_.Enter(i);
        CreateEntry(objects[i]);
      }
    }
    LinkParents();
    FillFields();
    return Finish(parent);
  }

 private:
  // Handles one item of "objects". An entry that yields no object is dropped here, and its id is
  // then missing for later lookups too; the recorded error makes the whole build fail anyway.
  void CreateEntry(const nlohmann::json& entry) {
    if (!entry.is_object()) {
      ctx_.Fail("expected an object description {\"id\", \"name\", \"components\"...}");
      return;
    }
    // The "prefab" key alone decides between placing and creating. An entry with both "prefab" and
    // "components" is a placement, and its components are not read.
    const bool placement = entry.contains("prefab");
    for (const char* key : {"set", "inner"})
      if (!placement && entry.contains(key)) {
        auto scope = ctx_.Enter(key);
        ctx_.Fail("expected \"" + std::string(key) + "\" only on a prefab placement {\"prefab\": \"Path\", ...}");
      }
    Placement placed;
    GameObject* object = placement ? PlacePrefab(entry, placed) : CreateObject(entry);
    if (!object) return;
    created_.push_back(object);
    // The checks run from type to form to uniqueness, so one bad id gives one error. The inside of
    // a placed prefab is attached only under an id that was accepted, which is what makes a path
    // such as "slot.icon" resolvable.
    if (entry.contains("id")) {
      auto scope = ctx_.Enter("id");
      const auto& id = entry["id"];
      if (!id.is_string()) {
        ctx_.Fail("expected a text id");
      } else if (!IdScope::IsValidId(id.get<std::string>())) {
        ctx_.Fail("expected a non-empty id without \".\", which joins the ids of an id path");
      } else if (!ids_->Add(id.get<std::string>(), *object)) {
        ctx_.Fail("duplicate id \"" + id.get<std::string>() + "\"");
      } else if (placed.inner) {
        ids_->AddPlacement(id.get<std::string>(), placed.path, placed.inner);
      }
    }
    if (entry.contains("parent")) {
      auto scope = ctx_.Enter("parent");
      const auto& p = entry["parent"];
      if (!p.is_string())
        ctx_.Fail("expected the id of the parent object");
      else
        parents_.push_back({object, p.get<std::string>(), ctx_.path()});
    }
    // Applied at once, unlike parents and fields, since these values refer to no other object.
    ApplyObjectValues(entry, *object, placement);
  }

  // Creates a plain object and its components, but only queues the component fields. A bad name
  // returns null before anything is created; a bad component is reported and skipped while the
  // rest are still added.
  GameObject* CreateObject(const nlohmann::json& entry) {
    std::string name = "GameObject";
    if (entry.contains("name")) {
      auto scope = ctx_.Enter("name");
      if (!FieldCodec<std::string>::Read(entry["name"], name, ctx_)) return nullptr;
    }
    GameObject* object = scene_.Create(name);
    built_.push_back(object);
    if (!entry.contains("components")) return object;
    auto scope = ctx_.Enter("components");
    const auto& components = entry["components"];
    if (!components.is_array()) {
      ctx_.Fail("expected a list of components");
      return object;
    }
    for (size_t i = 0; i < components.size(); ++i) {
      auto item = ctx_.Enter(i);
      const auto& c = components[i];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
        ctx_.Fail("expected {\"type\": \"ComponentType\", ...}");
        continue;
      }
      const std::string type = c["type"].get<std::string>();
      // Looked up before AddComponent so that a type that is unknown, or known but without a way
      // to create it, is reported with its place in the document.
      const TypeInfo* info = TypeRegistry::Find(type);
      if (!info || !info->createComponent) {
        auto t = ctx_.Enter("type");
        ctx_.Fail("unknown component type \"" + type + "\"");
        continue;
      }
      Component* component = object->AddComponent(type);
      if (component) fields_.push_back({component, &c, ctx_.path()});
    }
    return object;
  }

  // What a placement leaves behind for CreateEntry and ApplyInner: the resource path for messages
  // and the ids inside the prefab. inner stays null for an entry that is not a placement.
  struct Placement {
    std::string path;
    std::shared_ptr<IdScope> inner;
  };

  // "set" is queued before "inner", and FillFields works in queue order. If an inner path reaches
  // the root as well and sets the same field, the inner value therefore wins.
  GameObject* PlacePrefab(const nlohmann::json& entry, Placement& placed) {
    GameObject* root = BuildPlacedPrefab(entry, placed);
    if (!root) return nullptr;
    if (entry.contains("set")) ApplySet(entry["set"], *root, "the prefab's root");
    if (entry.contains("inner")) ApplyInner(entry["inner"], placed);
    return root;
  }

  // Builds the prefab without any of the placement's overrides. Returns null with an error
  // recorded for a bad path, a cycle, a missing resource, a failed build or an empty prefab.
  GameObject* BuildPlacedPrefab(const nlohmann::json& entry, Placement& placed) {
    auto scope = ctx_.Enter("prefab");
    if (!entry["prefab"].is_string()) {
      ctx_.Fail("expected a resource path");
      return nullptr;
    }
    const std::string path = entry["prefab"].get<std::string>();
    auto& stack = PrefabStack();
    // The stack holds the prefabs under construction. If A places B and B places A, the second A
    // is found here and reported as "A -> B -> A", instead of recursing without end.
    if (std::find(stack.begin(), stack.end(), path) != stack.end()) {
      std::string chain;
      for (const auto& p : stack) chain += p + " -> ";
      ctx_.Fail("prefab cycle: " + chain + path);
      return nullptr;
    }
    const Prefab* prefab = Resources::LoadPrefab(path);
    if (!prefab) {
      ctx_.Fail("expected an existing prefab resource \"" + path + "\"");
      return nullptr;
    }
    // The nested build has already filled its own fields when it returns, so overrides queued by
    // this document are written later and win. It gets no parent, because LinkParents sets that
    // from the placement.
    BuildResult inner = BuildPrefabDocument(*prefab, scene_, nullptr, &placed.inner);
    if (!inner.ok()) {
      // The inner errors name the prefab's own file; the one added next names the placement. The
      // nested Finish has already destroyed its objects, so nothing is left to clean up here.
      errors_.insert(errors_.end(), inner.errors.begin(), inner.errors.end());
      ctx_.Fail("expected a prefab that loads: \"" + path + "\" has errors");
      return nullptr;
    }
    if (inner.roots.empty()) {
      ctx_.Fail("expected a prefab with at least one object");
      return nullptr;
    }
    // BuildPrefab hands back one root (any others hang under it), so the placement's id,
    // pose and overrides name the whole prefab.
    for (GameObject* r : inner.roots) built_.push_back(r);
    GameObject* root = inner.roots.front();
    // The root takes the resource's name first. A "name" on the placement replaces it later, in
    // ApplyObjectValues.
    root->SetName(prefab->name());
    placed.path = path;
    return root;
  }

  // "inner": {"id.path": {"active", pose, "name", "tag", "set"}} overrides objects inside a
  // placed prefab, reached by their id paths within it.
  void ApplyInner(const nlohmann::json& inner, const Placement& placed) {
    auto scope = ctx_.Enter("inner");
    if (!inner.is_object()) {
      ctx_.Fail("expected {\"id path\": {\"active\", \"position\", \"set\"...}}");
      return;
    }
    for (const auto& [path, values] : inner.items()) {
      auto item = ctx_.Enter(path);
      std::string why;
      GameObject* target = placed.inner->Resolve(path, &why);
      if (!target) {
        // For an unknown path such as "slot.icon", checks whether "slot" itself is missing. If so,
        // the message names the prefab searched; otherwise the reason given by Resolve stands.
        const std::string first = path.substr(0, path.find('.'));
        if (IdScope::IsValidId(first) && !placed.inner->Resolve(first)) why = "no object with that id in " + placed.path;
        ctx_.Fail("unknown id path \"" + path + "\": " + why);
        continue;
      }
      if (!values.is_object()) {
        ctx_.Fail("expected {\"active\", \"position\", \"rotation\", \"scale\", \"name\", \"tag\", \"set\"}");
        continue;
      }
      // An unknown key is an error but does not stop the loop, so every wrong key of the override
      // is listed.
      for (const auto& [key, value] : values.items())
        if (std::find(std::begin(InnerKeys), std::end(InnerKeys), key) == std::end(InnerKeys)) {
          auto k = ctx_.Enter(key);
          ctx_.Fail("expected one of \"active\", \"position\", \"rotation\", \"scale\", \"name\", \"tag\", \"set\"");
        }
      // Pose, name, tag and active state are written at once, while "set" only joins the queue for
      // FillFields.
      ApplyObjectValues(values, *target, true);
      if (values.contains("set")) ApplySet(values["set"], *target, "\"" + path + "\" (" + target->name() + ")");
    }
  }

  // "set": {"Type": {field: value}} overrides fields of components of a placed prefab's object.
  void ApplySet(const nlohmann::json& set, GameObject& object, const std::string& which) {
    auto scope = ctx_.Enter("set");
    if (!set.is_object()) {
      ctx_.Fail("expected {\"ComponentType\": {field: value}}");
      return;
    }
    for (const auto& [type, values] : set.items()) {
      auto t = ctx_.Enter(type);
      // Overrides can only change a component the object already has; they never add one.
      Component* component = object.GetComponent(type);
      if (!component) {
        ctx_.Fail("expected " + which + " to carry a " + type);
        continue;
      }
      if (!values.is_object()) {
        ctx_.Fail("expected {field: value}");
        continue;
      }
      fields_.push_back({component, &values, ctx_.path()});
    }
  }

  // The object's own values; a name only when `renames` (a created object took its name already).
  void ApplyObjectValues(const nlohmann::json& entry, GameObject& object, bool renames) {
    // Each value is read on its own: a faulty one is reported and left unapplied, and the others
    // still take effect.
    if (entry.contains("tag")) {
      auto scope = ctx_.Enter("tag");
      std::string tag;
      if (FieldCodec<std::string>::Read(entry["tag"], tag, ctx_)) {
        if (!Tags::IsDefined(tag))
          ctx_.Fail("expected a tag from the project's tag list, not \"" + tag + "\"");
        else
          object.SetTag(tag);
      }
    }
    if (renames && entry.contains("name")) {
      auto scope = ctx_.Enter("name");
      std::string name;
      if (FieldCodec<std::string>::Read(entry["name"], name, ctx_)) object.SetName(name);
    }
    if (entry.contains("active")) {
      auto scope = ctx_.Enter("active");
      bool active = true;
      if (FieldCodec<bool>::Read(entry["active"], active, ctx_)) object.SetActive(active);
    }
    Transform& t = object.transform();
    if (entry.contains("position")) {
      auto scope = ctx_.Enter("position");
      Vector3 p;
      if (FieldCodec<Vector3>::Read(entry["position"], p, ctx_)) t.SetLocalPosition(p);
    }
    if (entry.contains("rotation")) {
      auto scope = ctx_.Enter("rotation");
      const auto& r = entry["rotation"];
      Vector3 euler;
      // A single number is a turn about z, the usual case in 2D: 90 means {0, 0, 90}.
      if (r.is_number())
        t.SetLocalEulerAngles({0, 0, r.get<float>()});
      else if (FieldCodec<Vector3>::Read(r, euler, ctx_))
        t.SetLocalEulerAngles(euler);
    }
    if (entry.contains("scale")) {
      auto scope = ctx_.Enter("scale");
      const auto& s = entry["scale"];
      // Starts at 1 because two numbers are enough: [2, 3] gives {2, 3, 1}. ReadFloats is handed
      // the address of x and fills y and z from there, so the three must lie next to each other.
      Vector3 scale{1, 1, 1};
      if (s.is_number()) {
        float f = s.get<float>();
        t.SetLocalScale({f, f, f});
      } else if (ReadFloats(s, &scale.x, 2, 3, ctx_, "expected a number, [x, y] or [x, y, z]")) {
        t.SetLocalScale(scale);
      }
    }
  }

  // Runs when all ids are known and before the fields are filled. Links are made in document
  // order, and a failed one is reported without stopping the others.
  void LinkParents() {
    for (const PendingParent& p : parents_) {
      std::string why;
      GameObject* parent = ids_->Resolve(p.parentId, &why);
      if (!parent) {
        FailAt(p.path, "dangling parent \"" + p.parentId + "\": " + why);
        continue;
      }
      // Checked against the links made so far. If A was already put under B, then B asking for
      // parent A is refused, because A is a child of B.
      if (parent->transform().IsChildOf(p.child->transform())) {
        FailAt(p.path, "parent \"" + p.parentId + "\" would make a cycle");
        continue;
      }
      // false keeps the local values, since the document gives positions relative to the parent.
      p.child->transform().SetParent(&parent->transform(), false);
    }
  }

  // Writes the queued values into the components, in queue order, so a later entry for the same
  // field overwrites an earlier one. The type is looked up from the object itself, which also
  // serves components found through "set".
  void FillFields() {
    for (const PendingFields& pf : fields_) {
      const TypeInfo* info = TypeRegistry::Find(typeid(*pf.component));
      for (const auto& [key, value] : pf.json->items()) {
        if (key == "type") continue;
        // A fresh context for each field carries that field's path and collects its errors, which
        // are then copied to errors_. It borrows the resolvers so that fields can refer to objects
        // by id path.
        ReadContext local(ctx_.file());
        local.resolveObject = ctx_.resolveObject;
        local.explainUnresolved = ctx_.explainUnresolved;
        // The saved path is never empty, as substr(1) requires: it was taken inside "objects".
        auto base = local.Enter(pf.path.substr(1));
        auto field = local.Enter(key);
        // "enabled" is the behaviour's own switch, so it is handled before the registered fields.
        // A build is running, so SetEnabled only stores the flag and calls no hook.
        if (key == "enabled") {
          auto* behaviour = dynamic_cast<Behaviour*>(pf.component);
          bool enabled = true;
          if (!behaviour)
            local.Fail("expected no \"enabled\" on a component that cannot be disabled");
          else if (FieldCodec<bool>::Read(value, enabled, local))
            behaviour->SetEnabled(enabled);
        } else if (const FieldInfo* f = info ? info->FindField(key) : nullptr) {
          f->read(*pf.component, value, local);
        } else {
          local.Fail("unknown field \"" + key + "\" of " + (info ? info->name : std::string("?")));
        }
        for (const std::string& e : local.errors()) errors_.push_back(e);
      }
    }
  }

  // For errors found after the walk, when ctx_ no longer stands at the entry concerned and the
  // saved path has to be used.
  void FailAt(const std::string& path, const std::string& what) {
    errors_.push_back(ctx_.file() + ": " + path + ": " + what);
  }

  // Limits that types state about their content (TypeBuilder::Check), over everything this
  // document built, placed prefabs included. Only the outermost document checks: a placement's
  // overrides are filled in after the prefab it places was built.
  void CheckContent() {
    // An object can come up twice, once from built_ and once as a child of another built object;
    // visited makes sure it is checked once.
    std::set<const GameObject*> visited;
    std::vector<const GameObject*> pending(built_.begin(), built_.end());
    while (!pending.empty()) {
      const GameObject* object = pending.back();
      pending.pop_back();
      if (!visited.insert(object).second) continue;
      for (const auto& component : object->components()) {
        // Climbs from the component's own type through its bases, so a limit stated on a base type
        // also holds for the types derived from it.
        for (const TypeInfo* t = TypeRegistry::Find(typeid(*component)); t; t = TypeRegistry::Find(t->base)) {
          if (!t->check) continue;
          if (std::string problem = t->check(*component); !problem.empty())
            errors_.push_back(ctx_.file() + ": " + HierarchyPath(*object) + "/" + t->name + ": " + problem);
        }
      }
      for (int i = 0; i < object->transform().childCount(); ++i)
        pending.push_back(&object->transform().GetChild(i)->gameObject());
    }
  }

  // Names an object by its ancestors, outermost first, for example "Board/Slot/Icon".
  static std::string HierarchyPath(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* p = object.transform().parent(); p; p = p->parent()) path = p->gameObject().name() + "/" + path;
    return path;
  }

  // Ends a build in one of two ways: with errors and nothing left in the scene, or with the roots
  // to hand back.
  BuildResult Finish(Transform* parent) {
    BuildResult result;
    // The limits are checked only on content without errors, since half-filled fields would raise
    // misleading complaints. The count is 1 in the outermost document.
    if (runningBuilds == 1 && ctx_.errors().empty() && errors_.empty()) CheckContent();
    result.errors = ctx_.errors();
    result.errors.insert(result.errors.end(), errors_.begin(), errors_.end());
    if (!result.ok()) {
      // Nothing was awoken yet, so the half-built objects go without a single callback.
      std::vector<Ref<GameObject>> doomed(built_.rbegin(), built_.rend());
      // Destroying one object can take others in the list with it, its children for instance; the
      // Ref is tested so those are passed over.
      for (const Ref<GameObject>& o : doomed)
        if (o) Lifecycle::DestroyImmediate(*o);
      return result;
    }
    // Asked after LinkParents, so only objects that found no parent in this document count as
    // roots.
    for (GameObject* o : created_)
      if (!o->transform().parent()) result.roots.push_back(o);
    if (oneRoot_ && result.roots.size() > 1) {
      // A prefab stands for one object: the extra roots hang under the first, keeping their
      // local values, before anything wakes.
      for (size_t i = 1; i < result.roots.size(); ++i)
        result.roots[i]->transform().SetParent(&result.roots.front()->transform(), false);
      // Only the first root is handed back, as the others are now its children.
      result.roots.resize(1);
    }
    if (parent)
      for (GameObject* r : result.roots) r->transform().SetParent(parent, false);
    return result;
  }

  ReadContext ctx_;
  Scene& scene_;
  bool oneRoot_;
  std::shared_ptr<IdScope> ids_;
  // One object per entry that succeeded, a placed prefab counting as its root; the source of the
  // result's roots.
  std::vector<GameObject*> created_;
  // Everything to destroy on failure and to start the limit check from, including objects whose
  // entry went wrong after they were created.
  std::vector<GameObject*> built_;
  std::vector<PendingFields> fields_;
  std::vector<PendingParent> parents_;
  // Finished messages from nested builds and from the passes after the walk. ctx_ holds those of
  // the walk itself, and Finish joins the two.
  std::vector<std::string> errors_;
};

// `ids`, when given, receives the document's ids for the id paths of the document that placed it.
BuildResult BuildDocument(const nlohmann::json& document, const std::string& file, Scene& scene,
                          Transform* parent, bool oneRoot, std::shared_ptr<IdScope>* ids = nullptr) {
  // Nothing wakes between BeginBuild and EndBuild. runningBuilds counts only documents, while
  // Lifecycle also counts builds that callers hold open, so the two answer different questions
  // below.
  Lifecycle::BeginBuild();
  ++runningBuilds;
  Builder builder(file, scene, oneRoot);
  BuildResult result = builder.Run(document, parent);
  // Shared ownership lets the ids outlive this Builder, for the placing document to resolve paths
  // through them.
  if (ids) *ids = builder.ids();
  --runningBuilds;
  Lifecycle::EndBuild();
  if (!result.ok()) {
    // The count has already dropped, so 0 means that no document is waiting to take over these
    // errors.
    if (runningBuilds == 0)
      for (const std::string& e : result.errors) Debug::LogError(e);
    return result;
  }
  // A caller that holds its own BeginBuild (a scene load building aside, an instance still
  // to be posed) wakes the roots itself once it is done.
  if (!Lifecycle::IsBuilding())
    for (GameObject* root : result.roots)
      if (Ref<GameObject> alive(root); alive) Lifecycle::Refresh(*alive);
  return result;
}

BuildResult BuildPrefabDocument(const Prefab& prefab, Scene& scene, Transform* parent,
                                std::shared_ptr<IdScope>* ids) {
  // Pushed before the build so that placements inside can see this prefab, and popped after it so
  // that siblings may place the same prefab again.
  PrefabStack().push_back(prefab.path());
  BuildResult result = BuildDocument(prefab.document(), prefab.file(), scene, parent, true, ids);
  PrefabStack().pop_back();
  return result;
}
}  // namespace

BuildResult ContentLoader::Build(const nlohmann::json& document, const std::string& file, Scene& scene,
                                 Transform* parent) {
  // false lets the document keep several roots, where a prefab is reduced to one.
  return BuildDocument(document, file, scene, parent, false);
}

BuildResult ContentLoader::BuildPrefab(const Prefab& prefab, Scene& scene, Transform* parent) {
  return BuildPrefabDocument(prefab, scene, parent, nullptr);
}

// Both kinds of failure, an unreadable file and invalid JSON, are logged here and give a discarded
// value, so callers test for that and need no exception handling.
nlohmann::json ContentLoader::ReadJsonFile(const std::string& file) {
  std::error_code error;
  std::ifstream in;
  // A directory can be opened as a stream on some systems, so only regular files are tried. The
  // error_code overload reports failure without throwing.
  if (std::filesystem::is_regular_file(file, error)) in.open(file);
  if (!in.is_open()) {
    Debug::LogError(file + ": cannot be read");
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
  std::stringstream text;
  text << in.rdbuf();
  try {
    return nlohmann::json::parse(text.str());
  } catch (const nlohmann::json::exception& e) {
    // Syntax errors and numbers beyond a double alike.
    Debug::LogError(file + ": invalid JSON: " + e.what());
    return nlohmann::json(nlohmann::json::value_t::discarded);
  }
}

}  // namespace tf
