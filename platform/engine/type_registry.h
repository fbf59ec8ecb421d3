#pragma once
// The type registry: every component and configuration-asset type registers its name, its
// fields and its public operations, next to its class:
//
//   TF_REGISTER(ObjDragger) {
//     type.Base<Behaviour>()
//         .Field("speed", &ObjDragger::speed)
//         .Field("clickCircle", &ObjDragger::clickCircle)
//         .Operation("resetLines", &ObjDragger::resetLines);
//   }
//
// The registered name is the class's own; TF_REGISTER(Type, "OtherName") gives another where
// content must use one. A name registered twice stops the program at start, naming both places.
// The content loader fills fields by name, Instantiate copies them, wired notifications and
// delayed calls reach operations by name.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/component.h"
#include "platform/engine/field_codec.h"

namespace tf {

class Component;
class ScriptableObject;

struct FieldInfo {
  std::string name;
  std::function<bool(Object&, const nlohmann::json&, ReadContext&)> read;
  std::function<void(const Object&, nlohmann::json&)> write;
  std::function<void(const Object&, Object&, CloneContext&)> copy;
};

struct OperationInfo {
  std::string name;
  /// Kind of the single argument, if any; "" for none.
  std::string argumentKind;
  std::function<void(Object&, const OperationArgument&)> call;
};

struct TypeInfo {
  std::string name;
  /// "file:line" of the registration.
  std::string where;
  std::type_index type = typeid(void);
  std::type_index base = typeid(void);
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  std::function<std::unique_ptr<Component>()> createComponent;
  std::function<std::unique_ptr<ScriptableObject>()> createAsset;
  std::function<bool(const Object&)> isInstance;
  /// The per-step hooks of a behaviour type that content can create (null otherwise).
  const BehaviourHooks* behaviourHooks = nullptr;
  /// What is wrong with a loaded instance's content ("" when nothing), set through
  /// TypeBuilder::Check; the content loader refuses a document whose objects fail it.
  std::function<std::string(const Object&)> check;

  /// Field or operation of this type or of a registered base; nullptr when absent.
  const FieldInfo* FindField(std::string_view field) const;
  const OperationInfo* FindOperation(std::string_view operation) const;
  /// Fields of the bases first, then this type's, in registration order.
  std::vector<const FieldInfo*> AllFields() const;
};

class TypeRegistry {
 public:
  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(std::type_index type);
  /// Adds a type under `name`; `where` ("file:line") is named if the name is taken already, in
  /// which case both places are written to standard error and the program stops.
  static TypeInfo& Add(std::string name, std::type_index type, std::string where = "");
  /// Names of every registered type, sorted (for error messages and tools).
  static std::vector<std::string> Names();
};

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, C>);
    info_.base = typeid(B);
    return *this;
  }

  template <class M>
  TypeBuilder& Field(std::string name, M C::*member) {
    info_.fields.push_back(FieldInfo{
        std::move(name),
        [member](Object& o, const nlohmann::json& j, ReadContext& ctx) {
          return FieldCodec<M>::Read(j, static_cast<C&>(o).*member, ctx);
        },
        [member](const Object& o, nlohmann::json& j) { FieldCodec<M>::Write(static_cast<const C&>(o).*member, j); },
        [member](const Object& from, Object& to, CloneContext& ctx) {
          FieldCodec<M>::Copy(static_cast<const C&>(from).*member, static_cast<C&>(to).*member, ctx);
        }});
    return *this;
  }

  /// States a limit that content must keep (a list's length, a range): `problem` returns what is
  /// wrong, naming the field ("expected at least 2 entries in \"joints\", found 1"), or "" when
  /// the instance is fine. It runs once the whole document is filled in, before anything wakes.
  TypeBuilder& Check(std::string (*problem)(const C&)) {
    info_.check = [problem](const Object& o) { return problem(static_cast<const C&>(o)); };
    return *this;
  }

  TypeBuilder& Operation(std::string name, void (C::*method)()) {
    info_.operations.push_back(
        {std::move(name), "", [method](Object& o, const OperationArgument&) { (static_cast<C&>(o).*method)(); }});
    return *this;
  }

  template <class A>
  TypeBuilder& Operation(std::string name, void (C::*method)(A)) {
    using Arg = std::remove_cvref_t<A>;
    info_.operations.push_back({std::move(name), OperationArgument::KindOf<Arg>(),
                                [method](Object& o, const OperationArgument& a) {
                                  (static_cast<C&>(o).*method)(a.template As<Arg>());
                                }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

/// Registers C under `name` at start-up; use through TF_REGISTER.
template <class C>
struct TypeRegistration {
  TypeRegistration(const char* name, const char* where, void (*describe)(TypeBuilder<C>&)) {
    TypeInfo& info = TypeRegistry::Add(name, typeid(C), where);
    info.isInstance = [](const Object& o) { return dynamic_cast<const C*>(&o) != nullptr; };
    if constexpr (std::is_base_of_v<Component, C> && std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
      info.createComponent = [] { return std::unique_ptr<Component>(new C()); };
      info.behaviourHooks = BehaviourHooksFor<C>();
    }
    if constexpr (std::is_base_of_v<ScriptableObject, C> && std::is_default_constructible_v<C> &&
                  !std::is_abstract_v<C>)
      info.createAsset = [] { return std::unique_ptr<ScriptableObject>(new C()); };
    TypeBuilder<C> builder(info);
    describe(builder);
  }
};

/// The name TF_REGISTER registers: the class's own, or the one given after it.
constexpr const char* RegisteredName(const char* className) { return className; }
constexpr const char* RegisteredName(const char*, const char* givenName) { return givenName; }

/// Registers a type with an enumeration's names, for content fields of that enumeration.
template <class E>
struct EnumRegistration {
  EnumRegistration(std::initializer_list<std::pair<const char*, E>> names) {
    std::vector<std::pair<std::string, long long>> list;
    for (auto& [n, v] : names) list.emplace_back(n, static_cast<long long>(v));
    EnumNames::Add(typeid(E), std::move(list));
  }
};

}  // namespace tf

#define TF_CONCAT_INNER(a, b) a##b
#define TF_CONCAT(a, b) TF_CONCAT_INNER(a, b)
#define TF_STRINGIFY_INNER(a) #a
#define TF_STRINGIFY(a) TF_STRINGIFY_INNER(a)
// TF_REGISTER(Type) or TF_REGISTER(Type, "Name"): the last argument that is given names the type.
// Names are numbered by __COUNTER__, not the line, so that files compiled together (unity builds)
// cannot clash.
#define TF_REGISTER(Type, ...) TF_REGISTER_NUMBERED(__COUNTER__, Type __VA_OPT__(, __VA_ARGS__))
#define TF_REGISTER_NUMBERED(id, Type, ...)                                                      \
  static void TF_CONCAT(tfDescribe_, id)(::tf::TypeBuilder<Type> & type);                        \
  static const ::tf::TypeRegistration<Type> TF_CONCAT(tfRegistration_, id)(                      \
      ::tf::RegisteredName(#Type __VA_OPT__(, __VA_ARGS__)), __FILE__ ":" TF_STRINGIFY(__LINE__), \
      &TF_CONCAT(tfDescribe_, id));                                                              \
  static void TF_CONCAT(tfDescribe_, id)([[maybe_unused]] ::tf::TypeBuilder<Type> & type)
#define TF_REGISTER_ENUM(Enum, ...) \
  static const ::tf::EnumRegistration<Enum> TF_CONCAT(tfEnumRegistration_, __COUNTER__)({__VA_ARGS__})
