/*
 * Answers a component's questions from its object or registered type, and keeps the lifecycle in
 * step as a behaviour is switched or destroyed. The calls that go through gameObject_ need an
 * attached component.
 */
#include "platform/engine/component.h"

#include "platform/engine/lifecycle.h"
#include "platform/engine/sequence.h"
#include "platform/engine/type_registry.h"

namespace tf {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
const std::string& Component::name() const { return gameObject_->name(); }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

std::string_view Component::TypeName() const {
  const TypeInfo* info = TypeRegistry::Find(typeid(*this));
  return info ? std::string_view(info->name) : std::string_view();
}

Behaviour::~Behaviour() {
  if (runningSequences_ > 0) SequenceScheduler::StopOwnedBy(*this);
  Lifecycle::Unregister(*this);
}

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Here only the flag changes: during a build, before Awake or on an inactive object, neither
  // OnEnable nor OnDisable is due.
  if (Lifecycle::IsBuilding() || !IsAwoken() || !gameObject().activeInHierarchy()) return;
  if (value)
    Lifecycle::Enable(*this);
  else
    Lifecycle::Disable(*this);
}

}  // namespace tf
