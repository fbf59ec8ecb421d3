#pragma once
// WiredEvent: an ordered list of (target object, component type, operation, argument) calls
// authored in content. Firing it calls them in order; an empty list does nothing.
//
// Content form: [ {"target": "#hand", "component": "HintManager", "method": "Stop"},
//                 {"target": "#door", "component": "GameObject", "method": "SetActive", "argument": false} ]
// The component "GameObject" reaches the object itself (SetActive).

#include <string>
#include <vector>

#include "platform/engine/field_codec.h"

namespace tf {

struct WiredCall {
  Ref<GameObject> target;
  std::string component;
  std::string method;
  OperationArgument argument;
};

class WiredEvent {
 public:
  /// Calls every listener in order. A destroyed target or a missing component is skipped with
  /// a warning; an exception in one call is logged and the rest still run. Main thread.
  void Invoke() const;
  void AddListener(WiredCall call) { calls_.push_back(std::move(call)); }
  void RemoveAllListeners() { calls_.clear(); }
  const std::vector<WiredCall>& calls() const { return calls_; }
  bool empty() const { return calls_.empty(); }

 private:
  friend struct FieldCodec<WiredEvent>;
  std::vector<WiredCall> calls_;
};

template <>
struct FieldCodec<WiredEvent> {
  static bool Read(const nlohmann::json& j, WiredEvent& v, ReadContext& ctx);
  static void Write(const WiredEvent& v, nlohmann::json& j);
  static void Copy(const WiredEvent& from, WiredEvent& to, CloneContext& ctx);
};

}  // namespace tf
