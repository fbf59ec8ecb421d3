/*
 * Turns content JSON into field values and records what does not fit, so one load can report
 * several errors. A nested reader opens a scope that extends the JSON path, and a failure adds a
 * line with the file and that path to the shared context and returns false. Colours and references
 * build on these helpers, while enum names sit in one process-wide table.
 */
#include "platform/engine/field_codec.h"

#include <map>

#include "platform/engine/type_registry.h"

namespace tf {

bool ReadContext::Fail(std::string_view expected) {
  errors_.push_back(file_ + ": " + (path_.empty() ? "/" : path_) + ": " + std::string(expected));
  return false;
}

// The old length is taken before the segment is appended, and the destructor cuts back to it, so
// scopes must end in reverse order of opening.
ReadContext::Scope::Scope(ReadContext& ctx, std::string_view segment) : ctx_(ctx), previous_(ctx.path_.size()) {
  ctx_.path_ += '/';
  ctx_.path_ += segment;
}

ReadContext::Scope::~Scope() { ctx_.path_.resize(previous_); }

namespace {
// A function-local static is built on first use, so registration during static initialisation
// works in whatever order files are initialised.
std::map<std::type_index, std::vector<std::pair<std::string, long long>>>& Enums() {
  static std::map<std::type_index, std::vector<std::pair<std::string, long long>>> enums;
  return enums;
}
}  // namespace

void EnumNames::Add(std::type_index type, std::vector<std::pair<std::string, long long>> names) {
  Enums()[type] = std::move(names);
}

const std::vector<std::pair<std::string, long long>>* EnumNames::Find(std::type_index type) {
  auto it = Enums().find(type);
  return it == Enums().end() ? nullptr : &it->second;
}

// Entries past the array's length keep the caller's defaults, such as alpha 1 for a three-number
// colour. A failure midway leaves earlier entries written, so callers pass a scratch buffer.
bool ReadFloats(const nlohmann::json& j, float* out, size_t minCount, size_t maxCount, ReadContext& ctx,
                std::string_view expected) {
  if (!j.is_array() || j.size() < minCount || j.size() > maxCount) return ctx.Fail(expected);
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return ctx.Fail(expected);
    out[i] = j[i].get<float>();
  }
  return true;
}

bool FieldCodec<Color>::Read(const nlohmann::json& j, Color& v, ReadContext& ctx) {
  constexpr std::string_view expected = "expected [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"";
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (s.size() != 7 && s.size() != 9) return ctx.Fail(expected);
    if (s[0] != '#') return ctx.Fail(expected);
    float parts[4] = {1, 1, 1, 1};
    // "#FF8000" has size 7, so i runs 0 to 2 and gives 1, 128/255 and 0; alpha stays 1.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
      char* end = nullptr;
      std::string byte = s.substr(1 + i * 2, 2);
      long value = std::strtol(byte.c_str(), &end, 16);
      if (*end != '\0') return ctx.Fail(expected);
      parts[i] = static_cast<float>(value) / 255.0f;
    }
    v = {parts[0], parts[1], parts[2], parts[3]};
    return true;
  }
  float f[4] = {1, 1, 1, 1};
  if (!ReadFloats(j, f, 3, 4, ctx, expected)) return false;
  v = {f[0], f[1], f[2], f[3]};
  return true;
}

Component* FindComponentByTypeName(GameObject& object, std::string_view typeName) {
  return object.GetComponent(typeName);
}

// "#door/Camera" yields id "door" and type "Camera". Each null return has recorded an error, so
// callers need not add one.
GameObject* ResolveObjectReference(const nlohmann::json& j, ReadContext& ctx, std::string* componentType) {
  if (!j.is_string() || j.get<std::string>().size() < 2 || j.get<std::string>()[0] != '#') {
    ctx.Fail("expected a reference \"#id\" or \"#id/Type\"");
    return nullptr;
  }
  std::string text = j.get<std::string>().substr(1);
  std::string id = text;
  if (size_t slash = text.find('/'); slash != std::string::npos) {
    id = text.substr(0, slash);
    if (componentType) *componentType = text.substr(slash + 1);
    if (!TypeRegistry::Find(text.substr(slash + 1))) {
      ctx.Fail("unknown component type \"" + text.substr(slash + 1) + "\" in reference");
      return nullptr;
    }
  }
  GameObject* object = ctx.resolveObject ? ctx.resolveObject(id) : nullptr;
  if (!object)
    ctx.Fail("dangling reference \"#" + id + "\": " +
             (ctx.explainUnresolved ? ctx.explainUnresolved(id) : std::string("no object with that id in this file")));
  return object;
}

}  // namespace tf
