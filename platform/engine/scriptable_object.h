#pragma once
// ScriptableObject: a data asset (configuration objects) loaded from
// content/Resources/<path>.json as {"type": "SDKConfiguration", field: value...}.

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/object.h"

namespace tf {

class ScriptableObject : public Object {
 public:
  ~ScriptableObject() override = default;
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  /// A fresh asset of type T with its default field values.
  template <class T>
  static std::unique_ptr<T> CreateInstance() {
    auto asset = std::make_unique<T>();
    return asset;
  }

 private:
  std::string name_;
};

/// Serialises and fills registered objects by field name (configuration objects, components).
class JsonUtility {
 public:
  /// Every registered field of `object` as a JSON object; {} for an unregistered type.
  static nlohmann::json ToJson(const Object& object);
  /// The same as compact JSON text with the members in declaration order (base class first), as
  /// the object's fields read: {"ShowInternetPopup":true,"NextInterstitialDelay":10}.
  static std::string ToJsonText(const Object& object);
  /// Fills the fields present in `json` by name, leaving the others; false and one error line
  /// (naming `source`) when a value has the wrong type. Unknown members are ignored.
  static bool FromJsonOverwrite(const nlohmann::json& json, Object& object, const std::string& source = "json");
};

}  // namespace tf
