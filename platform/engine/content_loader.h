#pragma once
// Builds GameObjects from the engine's content format (scenes and prefabs share it):
//
//   { "objects": [
//     { "id": "bud", "name": "Bud", "tag": "Untagged", "active": true, "parent": "root",
//       "position": [0, -2, 0], "rotation": 30, "scale": [1, 1],
//       "components": [ { "type": "Rigidbody2D", "bodyType": "Dynamic" }, ... ] },
//     { "prefab": "Prefabs/LevelShell", "id": "shell", "name": "Dirt1",
//       "set": { "LevelManager": { "LevelDescription": "Put all the dirt in the bin!" } },
//       "inner": { "hint": { "active": false, "position": [-0.4, -0.9, 0], "rotation": -62 },
//                  "storyProp": { "set": { "SpriteRenderer": { "sprite": "sprites/levels/dirt/bin.svg" } } } } },
//     { "prefab": "Prefabs/Pieces/DragCircle", "id": "dirt1", "name": "Dirt1", "parent": "shell.play",
//       "position": [-3, 4, 0] } ] }
//
// "rotation" is degrees about z, or [x, y, z] Euler degrees; "scale" a number or a vector.
// Positions are local to the parent.
//
// Ids name objects within one file, and never contain ".". A placement ({"prefab": "Path"}) is
// one object, the prefab's root, renamed after the prefab unless the placement gives a "name";
// the placement's own "tag", "active", pose and "set" ({"ComponentType": {field: value}}) apply
// to that root. The ids inside a placed prefab stay its own, reachable only through an id path
// that starts at the placement's id: "shell.play" is the object with id "play" in the prefab
// placed as "shell", "shell.zip.tooth3" goes one placement deeper. Id paths work wherever an id
// does: as "parent" (the document's object hangs inside the placed prefab, after the prefab's own
// children), and in references, "#shell.hint" for an object and "#shell.dragSound/AudioSource"
// for a component on it. "inner" overrides objects of the placed prefab by their id paths within
// it: "active", "position", "rotation", "scale", "name", "tag" and "set". Overrides apply after
// the prefab's own values, and references in them name ids of the document that places.
//
// Loading checks everything before anything runs: on any error, each problem is logged as
// "<file>: <JSON path>: <what was expected>" (an id path that does not resolve names its missing
// part), nothing of the document stays in the scene, and the load returns no roots. A prefab that
// places itself, however deeply, is refused.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tf {

class GameObject;
class Prefab;
class Scene;
class Transform;

struct BuildResult {
  std::vector<GameObject*> roots;
  std::vector<std::string> errors;
  bool ok() const { return errors.empty(); }
};

class ContentLoader {
 public:
  /// Builds `document` (read from `file`) into `scene`, with its roots under `parent` when
  /// given, then runs Awake/OnEnable of what is active; inside Lifecycle::BeginBuild/EndBuild
  /// nothing wakes and the caller refreshes the roots. Errors are logged and returned.
  static BuildResult Build(const nlohmann::json& document, const std::string& file, Scene& scene,
                           Transform* parent = nullptr);
  /// As Build, for a prefab; refuses a prefab that contains itself, however deeply. A prefab
  /// stands for one object: a document with several roots hangs the others under the first,
  /// so the result has one root, whether placed in content or instantiated.
  static BuildResult BuildPrefab(const Prefab& prefab, Scene& scene, Transform* parent = nullptr);
  /// Reads and parses a JSON file; on failure logs "<file>: <reason>" and returns discarded JSON.
  static nlohmann::json ReadJsonFile(const std::string& file);
};

}  // namespace tf
