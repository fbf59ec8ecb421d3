#pragma once
// Object: the base of everything the engine owns and of the handles that point at it.
//
// A Ref<T> is a non-owning handle. It reads as null once its target has been destroyed, so
// "if it still exists" tests are natural: `if (hint) hint->SetActive(false);`.

#include <cassert>
#include <cstddef>
#include <memory>
#include <string>

namespace tf {

class Object {
 public:
  Object() : cell_(std::make_shared<Object*>(this)) {}
  virtual ~Object() { *cell_ = nullptr; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  /// The shared cell that reads as null once this object is gone (used by Ref).
  const std::shared_ptr<Object*>& LifeCell() const { return cell_; }

 private:
  std::shared_ptr<Object*> cell_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : cell_(target ? target->LifeCell() : nullptr), target_(target) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  /// The target, or nullptr once it has been destroyed.
  T* get() const { return cell_ && *cell_ ? target_ : nullptr; }
  T* operator->() const {
    T* target = get();
    assert(target && "used a Ref whose target has been destroyed; test it first");
    return target;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  std::shared_ptr<Object*> cell_;
  T* target_ = nullptr;
};

}  // namespace tf
