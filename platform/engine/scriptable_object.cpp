/*
 * Converts objects to JSON and back by walking the fields that TypeRegistry holds for their
 * runtime type, so a reference to a base class still covers the derived fields. Writing an
 * unregistered type gives an empty object, while filling one is an error.
 */
#include "platform/engine/scriptable_object.h"

#include "platform/engine/debug.h"
#include "platform/engine/type_registry.h"

namespace tf {

nlohmann::json JsonUtility::ToJson(const Object& object) {
  nlohmann::json out = nlohmann::json::object();
  const TypeInfo* info = TypeRegistry::Find(typeid(object));
  if (!info) return out;
  for (const FieldInfo* f : info->AllFields()) f->write(object, out[f->name]);
  return out;
}

std::string JsonUtility::ToJsonText(const Object& object) {
  // nlohmann's objects sort their members; the text is built member by member to keep order.
  std::string text = "{";
  if (const TypeInfo* info = TypeRegistry::Find(typeid(object))) {
    for (const FieldInfo* f : info->AllFields()) {
      nlohmann::json value;
      f->write(object, value);
      // A length above 1 means that a member already follows the opening brace, so the first gets
      // no comma and later ones do.
      if (text.size() > 1) text += ',';
      text += nlohmann::json(f->name).dump() + ':' + value.dump();
    }
  }
  return text + "}";
}

bool JsonUtility::FromJsonOverwrite(const nlohmann::json& json, Object& object, const std::string& source) {
  const TypeInfo* info = TypeRegistry::Find(typeid(object));
  ReadContext ctx(source);
  if (!info) {
    Debug::LogError(source + ": cannot fill an object of an unregistered type");
    return false;
  }
  if (!json.is_object()) {
    ctx.Fail("expected a JSON object");
    Debug::LogError(ctx.errors().front());
    return false;
  }
  // Fields are filled in place with no rollback: when one fails, the loop goes on and values
  // already read stay in the object.
  for (const FieldInfo* f : info->AllFields()) {
    auto it = json.find(f->name);
    if (it == json.end()) continue;
    auto scope = ctx.Enter(f->name);
    f->read(object, *it, ctx);
  }
  for (const std::string& e : ctx.errors()) Debug::LogError(e);
  return ctx.ok();
}

TF_REGISTER(ScriptableObject) {}

}  // namespace tf
