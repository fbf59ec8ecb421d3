/*
 * Reads, writes and checks the end state that shows a level was won as intended.
 * EndState::FromJson builds a list of facts through ReadFact; UnknownName tests their names
 * against a level, and Differences compares the facts with the level as it stands. Both resolve
 * objects through Find and fields through FindField, so they agree on what a name means. The
 * shared state is one winner source, installed from outside and asked by LastWinner; Differences
 * takes the winner as an argument instead.
 */
#include "game/flow/solution_check.h"

#include <fmt/format.h>

#include <cmath>
#include <typeindex>

#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/type_registry.h"

namespace {

using nlohmann::json;

// A function-local static is built on first use, so a source installed during another file's
// static initialisation still finds it constructed.
std::function<LevelWinner()>& WinnerSource() {
  static std::function<LevelWinner()> source;
  return source;
}

std::optional<tf::Vector2> ReadPoint(const json& j) {
  // Exactly two numbers are accepted: [1], [1, 2, 3] and [1, "2"] all give nullopt, which the
  // caller turns into its own message.
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return std::nullopt;
  return tf::Vector2{j[0].get<float>(), j[1].get<float>()};
}

// Checks the keys in a fixed order and stops at the first bad one. `at` is the prefix of the
// reported path, so a bad point in the second entry is reported at "/expect/objects/1/near".
std::optional<ObjectFact> ReadFact(const json& j, const std::string& at, std::string& error) {
  auto fail = [&](const std::string& path, const std::string& expected) -> std::optional<ObjectFact> {
    error = path + ": " + expected;
    return std::nullopt;
  };
  if (!j.is_object()) return fail(at, "expected an object with a \"path\" and facts about it");
  ObjectFact fact;
  if (!j.contains("path") || !j["path"].is_string() || j["path"].get<std::string>().empty())
    return fail(at + "/path", "expected the object's names from the level root, e.g. \"PlayScene/Bin\"");
  fact.path = j["path"].get<std::string>();
  // Set by each key that states something to check. "within" does not set it, since a distance
  // means nothing without its point, so an entry with just a "path" is refused at the end.
  bool any = false;
  if (j.contains("active")) {
    if (!j["active"].is_boolean()) return fail(at + "/active", "expected true or false");
    fact.active = j["active"].get<bool>();
    any = true;
  }
  if (j.contains("tag")) {
    if (!j["tag"].is_string()) return fail(at + "/tag", "expected a tag name");
    fact.tag = j["tag"].get<std::string>();
    any = true;
  }
  if (j.contains("bodyType")) {
    if (!j["bodyType"].is_string()) return fail(at + "/bodyType", "expected \"Dynamic\", \"Kinematic\" or \"Static\"");
    fact.bodyType = j["bodyType"].get<std::string>();
    any = true;
  }
  if (j.contains("near")) {
    fact.near = ReadPoint(j["near"]);
    if (!fact.near) return fail(at + "/near", "expected a world point [x, y]");
    any = true;
  }
  if (j.contains("within")) {
    if (!j["within"].is_number() || j["within"].get<float>() <= 0)
      return fail(at + "/within", "expected world units, more than 0");
    // "near" has been read by now, so this can rely on fact.near. When "within" is absent the
    // default of 0.5 stands.
    if (!fact.near) return fail(at + "/within", "expected \"near\" beside it");
    fact.within = j["within"].get<float>();
  }
  if (j.contains("field")) {
    // Here the text just has to contain a dot, which FindField needs for its split. Whether the
    // type and field exist is left to UnknownName.
    if (!j["field"].is_string() || j["field"].get<std::string>().find('.') == std::string::npos)
      return fail(at + "/field", "expected \"<ComponentType>.<field>\"");
    if (!j.contains("equals")) return fail(at + "/equals", "expected the field's value beside \"field\"");
    fact.field = j["field"].get<std::string>();
    fact.equals = j["equals"];
    any = true;
  }
  // FieldOf yields one field per entry and prefers the body type, so a "field" beside it would go
  // unchecked.
  if (fact.bodyType && !fact.field.empty())
    return fail(at + "/field", "expected it in an entry of its own, apart from \"bodyType\"");
  if (!any) return fail(at, "expected at least one of \"active\", \"tag\", \"bodyType\", \"near\" or \"field\"");
  return fact;
}

// Objects named by `path` under `root`, or the problem with the first name that does not lead
// to exactly one object.
struct Lookup {
  tf::GameObject* object = nullptr;
  std::string problem;
};

// Walks down one name at a time through direct children. In "PlayScene/Bin" the slash is at index
// 9, so the first pass looks for "PlayScene" and the second starts at 10 and looks for "Bin".
Lookup Find(const tf::GameObject& root, const std::string& path) {
  if (path == ".") return {const_cast<tf::GameObject*>(&root), ""};
  tf::Transform* at = &root.transform();
  std::string under = root.name();
  size_t begin = 0;
  // With `<=`, a trailing slash still gives one more pass: "A/" looks for a child with an empty
  // name under A instead of quietly meaning A. After the last name `begin` is size + 1, which ends
  // the loop.
  while (begin <= path.size()) {
    size_t end = path.find('/', begin);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(begin, end - begin);
    tf::Transform* found = nullptr;
    int matches = 0;
    for (int i = 0; i < at->childCount(); ++i) {
      tf::Transform* child = at->GetChild(i);
      // An object queued for destruction can still be among the children but counts as gone, so it
      // neither matches nor makes a name ambiguous.
      if (child->gameObject().name() != name || child->gameObject().IsDestroyQueued()) continue;
      if (!found) found = child;
      ++matches;
    }
    if (matches == 0) return {nullptr, fmt::format("no object \"{}\" under {}", name, under)};
    if (matches > 1)
      return {nullptr, fmt::format("{} objects are named \"{}\" under {}; name one apart", matches, name, under)};
    at = found;
    // Holds the path walked so far for the next message, e.g. no object "Egg" under PlayScene.
    under = path.substr(0, end);
    begin = end + 1;
  }
  return {&at->gameObject(), ""};
}

// Climbs from the type through its registered bases, so indirect descendants of Behaviour count
// too; the walk ends where a base is not found in the registry.
bool IsBehaviourType(const tf::TypeInfo& info) {
  for (const tf::TypeInfo* t = &info; t; t = tf::TypeRegistry::Find(t->base))
    if (t->type == std::type_index(typeid(tf::Behaviour))) return true;
  return false;
}

// The component and field named "<Type>.<field>" on `object`, or the problem.
struct FieldLookup {
  const tf::Component* component = nullptr;
  const tf::FieldInfo* field = nullptr;
  std::string problem;
};

// Splits at the first dot: "FinalCol.counter" gives the type FinalCol and the field counter. The
// text must contain a dot, which ReadFact ensures for "field" and FieldOf's fixed name has.
FieldLookup FindField(const tf::GameObject& object, const std::string& typeAndField) {
  const size_t dot = typeAndField.find('.');
  const std::string type = typeAndField.substr(0, dot), name = typeAndField.substr(dot + 1);
  const tf::TypeInfo* info = tf::TypeRegistry::Find(type);
  if (!info) return {nullptr, nullptr, fmt::format("no component type \"{}\" is registered", type)};
  const tf::Component* component = object.GetComponent(type);
  if (!component) return {nullptr, nullptr, fmt::format("{} has no {}", object.name(), type)};
  const tf::FieldInfo* field = info->FindField(name);
  // A field without a `write` function is treated as absent, because Differences calls `write`
  // without testing it again.
  if (!field || !field->write) return {nullptr, nullptr, fmt::format("{} has no field \"{}\"", type, name)};
  return {component, field, ""};
}

// Two numbers compare as doubles, so 2 matches 2.0 and a float 0.1 matches the 0.1 in the file.
// The tolerance covers bare numbers; numbers inside arrays or objects must be exactly equal.
bool SameValue(const json& a, const json& b) {
  if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) <= 1e-4;
  return a == b;
}

// A body type is looked up like any other component field, so both kinds of fact share one path.
// An empty result means the entry has neither.
std::string FieldOf(const ObjectFact& fact) { return fact.bodyType ? "Rigidbody2D.bodyType" : fact.field; }

}  // namespace

std::optional<EndState> EndState::FromJson(const json& expect, std::string& error) {
  // An empty name is refused because LevelWinner uses an empty behaviour for "nobody won"; if it
  // were let through, Differences would accept a level without a winner.
  if (!expect.is_object() || !expect.contains("completedBy") || !expect["completedBy"].is_string() ||
      expect["completedBy"].get<std::string>().empty()) {
    error = "/expect/completedBy: expected the type name of the behaviour that wins the level";
    return std::nullopt;
  }
  EndState state;
  state.completedBy = expect["completedBy"].get<std::string>();
  // The list is optional: an end state may name just the winning behaviour.
  if (!expect.contains("objects")) return state;
  if (!expect["objects"].is_array()) {
    error = "/expect/objects: expected a list of facts about objects";
    return std::nullopt;
  }
  for (size_t i = 0; i < expect["objects"].size(); ++i) {
    auto fact = ReadFact(expect["objects"][i], "/expect/objects/" + std::to_string(i), error);
    if (!fact) return std::nullopt;
    state.objects.push_back(std::move(*fact));
  }
  return state;
}

nlohmann::ordered_json EndState::ToJson() const {
  // Made an array from the start, so an end state without facts is written as [] and not as null,
  // which FromJson refuses.
  nlohmann::ordered_json objects = nlohmann::ordered_json::array();
  for (const ObjectFact& fact : this->objects) {
    nlohmann::ordered_json j = {{"path", fact.path}};
    if (fact.active) j["active"] = *fact.active;
    if (fact.tag) j["tag"] = *fact.tag;
    if (fact.bodyType) j["bodyType"] = *fact.bodyType;
    // "within" is written just beside "near", since ReadFact refuses it alone; "field" and
    // "equals" likewise go together.
    if (fact.near) {
      j["near"] = {fact.near->x, fact.near->y};
      j["within"] = fact.within;
    }
    if (!fact.field.empty()) {
      j["field"] = fact.field;
      j["equals"] = fact.equals;
    }
    objects.push_back(std::move(j));
  }
  return {{"completedBy", completedBy}, {"objects", objects}};
}

namespace SolutionCheck {

void InstallWinnerSource(std::function<LevelWinner()> source) { WinnerSource() = std::move(source); }

// Calling an empty std::function throws, so the source is tested first.
LevelWinner LastWinner() { return WinnerSource() ? WinnerSource()() : LevelWinner{}; }

// Call this while the named objects still exist. Differences takes a missing object as inactive,
// so a misspelt path with "active": false would pass there; here it is reported.
std::optional<std::string> UnknownName(const EndState& state, const tf::GameObject& levelRoot) {
  const tf::TypeInfo* winner = tf::TypeRegistry::Find(state.completedBy);
  if (!winner || !IsBehaviourType(*winner))
    return fmt::format("/expect/completedBy: no behaviour type \"{}\" is registered", state.completedBy);
  for (size_t i = 0; i < state.objects.size(); ++i) {
    const ObjectFact& fact = state.objects[i];
    const std::string at = "/expect/objects/" + std::to_string(i);
    Lookup found = Find(levelRoot, fact.path);
    if (!found.object) return at + "/path: " + found.problem;
    const std::string field = FieldOf(fact);
    if (field.empty()) continue;
    FieldLookup lookup = FindField(*found.object, field);
    // A body type is looked up as a field, but the message points at the key the entry really
    // holds.
    if (!lookup.field) return at + (fact.bodyType ? "/bodyType: " : "/field: ") + lookup.problem;
  }
  return std::nullopt;
}

std::vector<std::string> Differences(const EndState& state, const tf::GameObject& levelRoot,
                                     const LevelWinner& winner) {
  std::vector<std::string> out;
  if (winner.behaviour != state.completedBy)
    out.push_back(
        winner.behaviour.empty()
            ? fmt::format("no behaviour completed the level, expected {}", state.completedBy)
            : fmt::format("completed by {} on {}, expected {}", winner.behaviour, winner.object, state.completedBy));
  for (const ObjectFact& fact : state.objects) {
    tf::GameObject* object = Find(levelRoot, fact.path).object;
    if (!object) {
      // A missing object meets an entry whose sole fact is "active": false. An unset optional also
      // differs from false, so an entry that does not mention "active" is reported, as is one with
      // a further fact that needs a live object.
      if (fact.active != false || fact.tag || fact.bodyType || fact.near || !fact.field.empty())
        out.push_back(fmt::format("{} no longer exists", fact.path));
      continue;
    }
    if (fact.active && object->activeSelf() != *fact.active)
      out.push_back(fmt::format("{} is {}, expected {}", fact.path, object->activeSelf() ? "active" : "inactive",
                                *fact.active ? "active" : "inactive"));
    if (fact.tag && object->tag() != *fact.tag)
      out.push_back(fmt::format("{} is tagged \"{}\", expected \"{}\"", fact.path, object->tag(), *fact.tag));
    if (fact.near) {
      tf::Vector3 p = object->transform().position();
      // z is left out of the distance, and an object exactly `within` units away passes.
      const float distance = tf::Vector2::Distance({p.x, p.y}, *fact.near);
      if (distance > fact.within)
        out.push_back(fmt::format("{} is at ({:.2f}, {:.2f}), {:.2f} from ({:.2f}, {:.2f}), expected within {:.2f}",
                                  fact.path, p.x, p.y, distance, fact.near->x, fact.near->y, fact.within));
    }
    const std::string field = FieldOf(fact);
    // The field fact is checked last because its early exits skip the rest of the entry.
    if (field.empty()) continue;
    FieldLookup lookup = FindField(*object, field);
    if (!lookup.field) {
      out.push_back(fmt::format("{}: {}", fact.path, lookup.problem));
      continue;
    }
    json value;
    // `write` puts the component's current value into JSON, so it can be compared with the
    // expected JSON and printed in the same form.
    lookup.field->write(*lookup.component, value);
    const json expected = fact.bodyType ? json(*fact.bodyType) : fact.equals;
    if (!SameValue(value, expected))
      out.push_back(fmt::format("{} {} is {}, expected {}", fact.path, field, value.dump(), expected.dump()));
  }
  return out;
}

}  // namespace SolutionCheck
