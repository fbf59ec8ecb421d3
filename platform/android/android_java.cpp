/*
 * Resolves Java class and member names to C++ callables and runs them. Objects and class handles
 * carry only a class name, so each call looks the definition up again in one mutex-guarded
 * registry, and a class replaced there takes effect at once, even for existing objects. The entry
 * is then found by name in the definition's list and run, through Guarded where failures become
 * log lines, or directly in CallOrThrow, where they reach the caller. The small readers at the end
 * unpack results without throwing.
 */
#include "platform/android/android_java.h"

#include <map>
#include <mutex>

#include "platform/engine/debug.h"

namespace tf {
namespace {

struct Registry {
  std::mutex mutex;
  std::map<std::string, std::shared_ptr<const JavaClassDefinition>> classes;
};

// Built on first use, because other source files register their classes during static
// initialisation, whose order between files is not fixed; a plain global might not be constructed
// yet.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Gives a pointer into the list itself, so callers must hold the definition while they use it. The
// first match wins if a name is listed twice. The front() in the return type is never evaluated,
// so an empty list is fine.
template <class List>
auto FindEntry(const List& list, const std::string& name) -> decltype(&list.front().second) {
  for (const auto& [key, value] : list)
    if (key == name) return &value;
  return nullptr;
}

// Implementations are our own code standing in for Java; a Java exception would surface on the
// device as a bridge error, so an exception here is reported the same way and never escapes.
template <class Call>
JavaValue Guarded(const std::string& what, Call&& call) {
  try {
    return call();
  } catch (const std::exception& e) {
    Debug::LogError("AndroidJava: " + what + " threw: " + e.what());
  } catch (...) {
    Debug::LogError("AndroidJava: " + what + " threw an unknown error");
  }
  return {};
}

}  // namespace

std::shared_ptr<const JavaClassDefinition> JavaClassRegistry::Register(
    const std::string& className, std::shared_ptr<const JavaClassDefinition> definition) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto& slot = r.classes[className];
  auto previous = std::move(slot);
  slot = std::move(definition);
  // A null definition unregisters the class, and also removes the empty slot that operator[] made
  // for an unknown name. Passing back a null result from an earlier Register therefore restores
  // the absence of the class.
  if (!slot) r.classes.erase(className);
  return previous;
}

std::shared_ptr<const JavaClassDefinition> JavaClassRegistry::Find(const std::string& className) {
  Registry& r = TheRegistry();
  std::lock_guard lock(r.mutex);
  auto it = r.classes.find(className);
  // The shared_ptr is copied under the lock and the implementation runs after it is released. So
  // an implementation may use the bridge again without deadlock, and a definition replaced during
  // a call lives until that call ends.
  return it == r.classes.end() ? nullptr : it->second;
}

std::shared_ptr<AndroidJavaObject> AndroidJavaObject::New(const std::string& className, const JavaArgs& args) {
  auto definition = JavaClassRegistry::Find(className);
  if (!definition || !definition->construct) {
    Debug::LogError("AndroidJava: class \"" + className + "\" cannot be constructed (not found)");
    return std::make_shared<AndroidJavaObject>(className, nullptr);
  }
  std::shared_ptr<void> state;
  // If the constructor throws, the assignment never happens: state stays null, the error is
  // logged, and the caller still gets an object rather than nullptr.
  Guarded("new " + className, [&] {
    state = definition->construct(args);
    return JavaValue{};
  });
  return std::make_shared<AndroidJavaObject>(className, std::move(state));
}

std::shared_ptr<AndroidJavaObject> AndroidJavaObject::Wrap(const std::string& className, std::shared_ptr<void> state) {
  return std::make_shared<AndroidJavaObject>(className, std::move(state));
}

JavaValue AndroidJavaObject::Call(const std::string& method, const JavaArgs& args) {
  auto definition = JavaClassRegistry::Find(className_);
  const auto* call = definition ? FindEntry(definition->methods, method) : nullptr;
  if (!call) {
    Debug::LogError("AndroidJava: no method \"" + method + "\" on \"" + className_ + "\"");
    return {};
  }
  return Guarded(className_ + "." + method, [&] { return (*call)(*this, args); });
}

JavaValue AndroidJavaObject::CallOrThrow(const std::string& method, const JavaArgs& args) {
  auto definition = JavaClassRegistry::Find(className_);
  const auto* call = definition ? FindEntry(definition->methods, method) : nullptr;
  if (!call) throw JavaException("no method \"" + method + "\" on \"" + className_ + "\"");
  try {
    return (*call)(*this, args);
  } catch (const std::exception& e) {
    // The message gains the call's name, for example "android.app.Activity.startActivity:
    // startActivity takes one intent".
    throw JavaException(className_ + "." + method + ": " + e.what());
  }
}

JavaValue AndroidJavaClass::CallStatic(const std::string& method, const JavaArgs& args) const {
  auto definition = JavaClassRegistry::Find(className_);
  if (!definition) {
    Debug::LogError("AndroidJava: class \"" + className_ + "\" not found (static call \"" + method + "\")");
    return {};
  }
  const auto* call = FindEntry(definition->staticMethods, method);
  if (!call) {
    Debug::LogError("AndroidJava: no static method \"" + method + "\" on \"" + className_ + "\"");
    return {};
  }
  return Guarded(className_ + "." + method, [&] { return (*call)(args); });
}

JavaValue AndroidJavaClass::GetStatic(const std::string& field) const {
  auto definition = JavaClassRegistry::Find(className_);
  const auto* read = definition ? FindEntry(definition->staticFields, field) : nullptr;
  if (!read) {
    Debug::LogError("AndroidJava: no static field \"" + field + "\" on \"" + className_ + "\"");
    return {};
  }
  return Guarded(className_ + "." + field, [&] { return (*read)(); });
}

bool AndroidJavaClass::Exists() const { return JavaClassRegistry::Find(className_) != nullptr; }

std::string JavaString(const JavaValue& value) {
  const auto* text = std::get_if<std::string>(&value);
  return text ? *text : std::string();
}

int JavaInt(const JavaValue& value, int fallback) {
  // Only the exact int alternative matches, with no conversion: a long long 5 or a bool true gives
  // the fallback.
  const auto* number = std::get_if<int>(&value);
  return number ? *number : fallback;
}

std::shared_ptr<AndroidJavaObject> JavaObject(const JavaValue& value) {
  const auto* object = std::get_if<std::shared_ptr<AndroidJavaObject>>(&value);
  return object ? *object : nullptr;
}

}  // namespace tf
