#pragma once
// Builds GameObjects from the engine's content format (scenes and prefabs share it):
//
//   { "objects": [
//     { "id": "bud", "name": "Bud", "tag": "Untagged", "active": true, "parent": "root",
//       "position": [0, -2, 0], "rotation": 30, "scale": [1, 1],
//       "components": [ { "type": "Rigidbody2D", "bodyType": "Dynamic" }, ... ] },
//     { "prefab": "Prefabs/Dirt", "id": "dirt1", "position": [0.4, 1.9, 0],
//       "set": { "ObjDragger": { "speed": 8 } } } ] }
//
// "rotation" is degrees about z, or [x, y, z] Euler degrees; "scale" a number or a vector.
// Positions are local to the parent. Fields refer to objects as "#id" and to components as
// "#id/Type". Loading checks everything before anything runs: on any error, each problem is
// logged as "<file>: <JSON path>: <what was expected>", nothing of the document stays in the
// scene, and the load returns no roots.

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
