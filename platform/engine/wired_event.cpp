/*
 * Fires calls authored in content and converts them from and to JSON. Read checks the entries
 * against the type registry, where the operation's argumentKind decides which JSON value is
 * accepted, and stores the list only when all of them pass. Invoke resolves component and
 * operation again by name, since objects may have gone or changed in between. Copy gives the
 * receiving event its own list with object references remapped.
 */
#include "platform/engine/wired_event.h"

#include "platform/engine/debug.h"
#include "platform/engine/type_registry.h"

namespace tf {
namespace {

void CallOne(const WiredCall& call) {
  GameObject* target = call.target.get();
  if (!target) {
    Debug::LogWarning("WiredEvent: the target of " + call.component + "." + call.method + " no longer exists");
    return;
  }
  if (call.component == "GameObject") {
    if (call.method == "SetActive") target->SetActive(call.argument.As<bool>());
    return;
  }
  Component* component = target->GetComponent(call.component);
  // Uses the object's real class, not the name in the call, so operations of a derived class are
  // found as well; an unregistered class ends in the warning below.
  const TypeInfo* info = component ? TypeRegistry::Find(typeid(*component)) : nullptr;
  const OperationInfo* op = info ? info->FindOperation(call.method) : nullptr;
  if (!op) {
    Debug::LogWarning("WiredEvent: " + target->name() + " has no " + call.component + "." + call.method);
    return;
  }
  op->call(*component, call.argument);
}

// A missing argument arrives as null, which passes for an operation without argument and for
// "object", where it means no object; bool, int, float and string refuse it.
bool ReadArgument(const nlohmann::json& j, const std::string& kind, OperationArgument& out, ReadContext& ctx) {
  if (kind.empty()) {
    out.value = std::monostate{};
    return j.is_null() || ctx.Fail("expected no argument for this operation");
  }
  if (kind == "bool") {
    if (!j.is_boolean()) return ctx.Fail("expected true or false");
    out.value = j.get<bool>();
  } else if (kind == "int") {
    // 3.0 is refused here, while the float branch below also takes 3.
    if (!j.is_number_integer()) return ctx.Fail("expected a whole number");
    out.value = j.get<int>();
  } else if (kind == "float") {
    if (!j.is_number()) return ctx.Fail("expected a number");
    out.value = j.get<float>();
  } else if (kind == "string") {
    if (!j.is_string()) return ctx.Fail("expected a text");
    out.value = j.get<std::string>();
  } else if (kind == "object") {
    if (j.is_null()) {
      out.value = Ref<GameObject>();
      return true;
    }
    GameObject* object = ResolveObjectReference(j, ctx, nullptr);
    if (!object) return false;
    out.value = Ref<GameObject>(object);
  }
  return true;
}

}  // namespace

void WiredEvent::Invoke() const {
  // Copy first: a listener may change the list it belongs to.
  std::vector<WiredCall> calls = calls_;
  // A call removed by a listener still runs this time, and an added one waits for the next Invoke.
  for (const WiredCall& call : calls) {
    try {
      CallOne(call);
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
  }
}

bool FieldCodec<WiredEvent>::Read(const nlohmann::json& j, WiredEvent& v, ReadContext& ctx) {
  if (j.is_null()) {
    v.calls_.clear();
    return true;
  }
  if (!j.is_array()) return ctx.Fail("expected a list of {target, component, method[, argument]}");
  // Filled aside, so a failed read leaves the earlier list of v as it was. A bad entry does not
  // stop the loop: with the second of three wrong, the third is still checked.
  std::vector<WiredCall> calls;
  bool ok = true;
  for (size_t i = 0; i < j.size(); ++i) {
    auto scope = ctx.Enter(i);
    const nlohmann::json& item = j[i];
    // is_object must be tested first, because value() throws on any other JSON kind.
    if (!item.is_object() || !item.contains("target") || !item.value("component", nlohmann::json()).is_string() ||
        !item.value("method", nlohmann::json()).is_string()) {
      ok = ctx.Fail("expected {\"target\": \"#id\", \"component\": type, \"method\": name}");
      continue;
    }
    WiredCall call;
    call.component = item["component"].get<std::string>();
    call.method = item["method"].get<std::string>();
    {
      auto targetScope = ctx.Enter("target");
      GameObject* target = ResolveObjectReference(item["target"], ctx, nullptr);
      if (!target) {
        ok = false;
        continue;
      }
      call.target = target;
    }
    std::string kind;
    if (call.component == "GameObject") {
      if (call.method != "SetActive") {
        auto s = ctx.Enter("method");
        ok = ctx.Fail("expected \"SetActive\", the one operation of GameObject");
        continue;
      }
      kind = "bool";
    } else {
      const TypeInfo* info = TypeRegistry::Find(call.component);
      const OperationInfo* op = info ? info->FindOperation(call.method) : nullptr;
      if (!op) {
        auto s = ctx.Enter("method");
        ok = ctx.Fail("expected an operation registered on " + call.component + ", not \"" + call.method + "\"");
        continue;
      }
      kind = op->argumentKind;
    }
    auto argScope = ctx.Enter("argument");
    if (!ReadArgument(item.value("argument", nlohmann::json()), kind, call.argument, ctx)) {
      ok = false;
      continue;
    }
    calls.push_back(std::move(call));
  }
  if (ok) v.calls_ = std::move(calls);
  return ok;
}

void FieldCodec<WiredEvent>::Write(const WiredEvent& v, nlohmann::json& j) {
  // Starts as an array so that an empty event gives [] rather than null.
  j = nlohmann::json::array();
  for (const WiredCall& c : v.calls_) j.push_back({{"component", c.component}, {"method", c.method}});
}

void FieldCodec<WiredEvent>::Copy(const WiredEvent& from, WiredEvent& to, CloneContext& ctx) {
  to.calls_ = from.calls_;
  for (WiredCall& c : to.calls_) {
    // The copied references still point at the source's objects until remapped; get_if gives null
    // for arguments of other kinds, which stay as copied.
    c.target = ctx.Remap(c.target.get());
    if (auto* ref = std::get_if<Ref<GameObject>>(&c.argument.value)) *ref = ctx.Remap(ref->get());
  }
}

}  // namespace tf
