#pragma once
// The Java bridge: Java classes by name, static calls and fields, constructed objects, method
// calls and the current activity, as the app reaches Android and its own plug-in classes.
//
// On the phone these calls cross into the Java runtime. On this build every class is a desktop
// implementation registered in C++ under its Java name (JavaClassRegistry); the app's plug-in
// classes and the few Android classes the SDK uses are registered by platform/android itself.
// A missing class, method or field logs one error and yields an empty value; the bridge never
// throws, and an exception inside an implementation is logged the same way. Any thread.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace tf {

class AndroidJavaObject;

/// A value crossing the bridge: nothing, a Java primitive, a string or an object.
using JavaValue = std::variant<std::monostate, bool, int, long long, float, double, std::string,
                               std::shared_ptr<AndroidJavaObject>>;
using JavaArgs = std::vector<JavaValue>;

/// Whether `value` holds nothing (a null or void result).
inline bool IsEmpty(const JavaValue& value) { return std::holds_alternative<std::monostate>(value); }

/// A failure on the Java side of a call, as the caller sees it.
class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// A desktop implementation of one Java class.
struct JavaClassDefinition {
  /// Static methods by name: arguments in, result out (monostate for void).
  std::vector<std::pair<std::string, std::function<JavaValue(const JavaArgs&)>>> staticMethods;
  /// Instance methods by name; `self` is the object the call is made on.
  std::vector<std::pair<std::string, std::function<JavaValue(AndroidJavaObject& self, const JavaArgs&)>>> methods;
  /// Static fields by name, read with GetStatic. A function so that values may be live.
  std::vector<std::pair<std::string, std::function<JavaValue()>>> staticFields;
  /// Builds the state of a new object from the constructor's arguments; absent = no constructor.
  std::function<std::shared_ptr<void>(const JavaArgs&)> construct;
};

class JavaClassRegistry {
 public:
  /// Registers (or replaces) the implementation of `className` and returns the one it replaced
  /// (nullptr when there was none), so tests can put the original back. Any thread.
  static std::shared_ptr<const JavaClassDefinition> Register(const std::string& className,
                                                             std::shared_ptr<const JavaClassDefinition> definition);
  /// The implementation of `className`, or nullptr. Any thread.
  static std::shared_ptr<const JavaClassDefinition> Find(const std::string& className);
};

/// A Java object: its class name and, for objects built by a desktop class, its state.
class AndroidJavaObject : public std::enable_shared_from_this<AndroidJavaObject> {
 public:
  /// Constructs an object of `className`; an unknown class or one without a constructor logs one
  /// error and gives an object whose calls all yield empty values. Any thread.
  static std::shared_ptr<AndroidJavaObject> New(const std::string& className, const JavaArgs& args = {});
  /// An object of `className` carrying `state`, for desktop classes that return objects.
  static std::shared_ptr<AndroidJavaObject> Wrap(const std::string& className, std::shared_ptr<void> state);

  /// Calls instance method `method`; empty (and one error line) when the class lacks it. Any thread.
  JavaValue Call(const std::string& method, const JavaArgs& args = {});
  /// As Call, but what the Java side throws (or a missing method) reaches the caller as a
  /// JavaException, for callers that must react to the failure. Any thread.
  JavaValue CallOrThrow(const std::string& method, const JavaArgs& args = {});
  const std::string& className() const { return className_; }
  /// The desktop state given at construction, cast to T; nullptr when absent.
  template <class T>
  T* State() const { return static_cast<T*>(state_.get()); }

  AndroidJavaObject(std::string className, std::shared_ptr<void> state)
      : className_(std::move(className)), state_(std::move(state)) {}

 private:
  std::string className_;
  std::shared_ptr<void> state_;
};

/// A handle on a Java class, for static calls and static fields.
class AndroidJavaClass {
 public:
  explicit AndroidJavaClass(std::string className) : className_(std::move(className)) {}
  /// Calls static method `method`; empty (and one error line) for an unknown class or method. Any thread.
  JavaValue CallStatic(const std::string& method, const JavaArgs& args = {}) const;
  /// Reads static field `field`; empty (and one error line) when unknown. Any thread.
  JavaValue GetStatic(const std::string& field) const;
  /// Whether the class is known to the bridge. Any thread.
  bool Exists() const;
  const std::string& className() const { return className_; }

 private:
  std::string className_;
};

/// The engine's player class, whose static "currentActivity" is the running activity.
inline constexpr const char* PlayerActivityClass = "com.tinyfixes.engine.GamePlayer";
/// The running activity (one per process); never null.
std::shared_ptr<AndroidJavaObject> CurrentActivity();

/// The text in `value`, or "" when it holds something else.
std::string JavaString(const JavaValue& value);
/// The int in `value`, or `fallback` when it holds something else.
int JavaInt(const JavaValue& value, int fallback = 0);
/// The object in `value`, or nullptr.
std::shared_ptr<AndroidJavaObject> JavaObject(const JavaValue& value);

}  // namespace tf
