#pragma once
// The ids of one built content document and how id paths reach into the prefabs it places.
//
// A document's own ids name its objects ("shell"). An id that names a placed prefab also opens
// that prefab's ids, one dot per level: "shell.play" is the object with id "play" inside the
// prefab placed as "shell", and "shell.zip.tooth3" goes one placement deeper. A prefab's ids are
// reachable only this way, so two placements of the same prefab never mix their insides.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/game_object.h"

namespace tf {

class IdScope {
 public:
  /// Whether `id` can name an object: not empty and without the path separator '.'.
  static bool IsValidId(std::string_view id);

  /// Names `object` as `id`; false when the id is taken already.
  bool Add(const std::string& id, GameObject& object);
  /// Records that the object named `id` is a placed `prefabPath` whose own ids are `inner`.
  void AddPlacement(const std::string& id, std::string prefabPath, std::shared_ptr<const IdScope> inner);

  /// The object at id path `path` ("id" or "id.inner.deeper"), or nullptr with `why` (when given)
  /// set to a text naming the segment that is missing, for the error line.
  GameObject* Resolve(std::string_view path, std::string* why = nullptr) const;

 private:
  struct Placement {
    std::string prefabPath;
    std::shared_ptr<const IdScope> inner;
  };
  std::map<std::string, Ref<GameObject>, std::less<>> objects_;
  std::map<std::string, Placement, std::less<>> placements_;
};

}  // namespace tf
