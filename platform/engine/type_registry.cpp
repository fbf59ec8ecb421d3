/*
 * Holds the process-wide table of registered types and answers lookups by name or C++ type. Static
 * registration objects call Add during start-up; afterwards FindField, FindOperation and AllFields
 * climb from a type to its bases by looking up the stored base type. A base that is not
 * registered, such as the default void, ends the climb.
 */
#include "platform/engine/type_registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <unordered_map>

#include "platform/engine/component.h"
#include "platform/engine/scriptable_object.h"
#include "platform/engine/transform.h"

namespace tf {
namespace {
struct Tables {
  std::deque<TypeInfo> types;  // stable addresses
  // std::less<> allows a lookup by string_view without building a string, and the map's order is
  // what makes Names() sorted.
  std::map<std::string, TypeInfo*, std::less<>> byName;
  std::unordered_map<std::type_index, TypeInfo*> byType;
};
Tables& Registry() {
  // Built on first use, because static registrations in different source files run in no fixed
  // order and any of them may come first.
  static Tables tables;
  return tables;
}
}  // namespace

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& r = Registry();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto& r = Registry();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}

TypeInfo& TypeRegistry::Add(std::string name, std::type_index type, std::string where) {
  auto& r = Registry();
  if (auto taken = r.byName.find(name); taken != r.byName.end()) {
    // Content would silently reach one of the two; no build may start like that.
    std::fprintf(stderr, "type name \"%s\" is registered twice: at %s and at %s\n", name.c_str(),
                 taken->second->where.empty() ? "?" : taken->second->where.c_str(), where.empty() ? "?" : where.c_str());
    std::abort();
  }
  TypeInfo& info = r.types.emplace_back();
  info.name = std::move(name);
  info.where = std::move(where);
  info.type = type;
  r.byName[info.name] = &info;
  // A class added under a second name stays reachable by both, but lookup by type then gives the
  // later entry.
  r.byType[type] = &info;
  return info;
}

std::vector<std::string> TypeRegistry::Names() {
  std::vector<std::string> names;
  for (const auto& [name, info] : Registry().byName) names.push_back(name);
  return names;
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  // The type's own fields are searched first, so they hide fields of the same name in a base.
  for (const TypeInfo* t = this; t; t = TypeRegistry::Find(t->base))
    for (const FieldInfo& f : t->fields)
      if (f.name == field) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operation) const {
  for (const TypeInfo* t = this; t; t = TypeRegistry::Find(t->base))
    for (const OperationInfo& op : t->operations)
      if (op.name == operation) return &op;
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = TypeRegistry::Find(t->base)) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  // The chain runs from derived to base, so walking it backwards gives Component's fields before
  // Transform's.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const FieldInfo& f : (*it)->fields) out.push_back(&f);
  return out;
}

// The engine's own base types, so that content can say "#id/Behaviour" and subclasses find
// the fields of their bases.
TF_REGISTER(Component) {}
TF_REGISTER(Behaviour) {
  type.Base<Component>();
}
TF_REGISTER(Transform) {
  type.Base<Component>();
}

}  // namespace tf
