// Type descriptions of components and records. Each component class
// declares its scene-set fields and its public operations once, in a static
// reflect(TypeBuilder<T>&). That one declaration serves loading from scene
// files, copying objects, the debug dump, button and event bindings by
// operation name, delayed calls and routines started by name.
//
//   class Rotate : public Component {
//    public:
//     TR_COMPONENT(Rotate)
//     float speed = 30;
//     void Spin();
//     static void reflect(TypeBuilder<Rotate>& t) {
//       t.field("speed", &Rotate::speed).op("Spin", &Rotate::Spin);
//     }
//   };
//   TR_REGISTER(Rotate)   // in the .cpp
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/field_traits.h"
#include "platform/core/op_arg.h"
#include "platform/core/routine.h"

namespace tr {

class Component;

struct FieldInfo {
  std::string name;
  std::function<bool(void* obj, const nlohmann::json& j, LoadContext& ctx)> load;
  std::function<void(void* dst, const void* src, CopyContext& ctx)> copy;
  std::function<nlohmann::json(const void* obj)> dump;
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  bool isRoutine = false;
  std::function<void(void* obj, const OpArg& arg)> call;
  std::function<Routine(void* obj)> routine;
};

class TypeInfo {
 public:
  std::string name;
  std::function<std::unique_ptr<Component>()> create;  // empty for records
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  // The per-frame moments (Moment bits) the type overrides; the world walks
  // only the components that have the moment.
  uint8_t moments = 0xff;

  const FieldInfo* field(std::string_view n) const;
  const OpInfo* op(std::string_view n) const;
  // Converts the argument to the operation's kind and calls it; false (with
  // the reason in *why) when the argument does not fit.
  bool call(void* obj, std::string_view op, const OpArg& arg, std::string* why = nullptr) const;

  bool loadFields(void* obj, const nlohmann::json& j, LoadContext& ctx) const;
  void copyFields(void* dst, const void* src, CopyContext& ctx) const;
  nlohmann::json dumpFields(const void* obj) const;
};

// Registry of component types by name.
class TypeRegistry {
 public:
  static TypeRegistry& instance();
  void add(const TypeInfo* t);
  const TypeInfo* find(std::string_view name) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, const TypeInfo*, std::less<>> types_;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // The member may belong to a base class of T (shared fields of a family).
  template <class F, class B>
  TypeBuilder& field(const char* name, F B::*member) {
    static_assert(std::is_base_of_v<B, T> || std::is_same_v<B, T>);
    FieldInfo f;
    f.name = name;
    f.load = [member, name](void* o, const nlohmann::json& j, LoadContext& ctx) {
      ctx.pushField(name);
      bool ok = FieldTraits<F>::load(j, static_cast<T*>(o)->*member, ctx);
      ctx.popField();
      return ok;
    };
    f.copy = [member](void* d, const void* s, CopyContext& ctx) {
      FieldTraits<F>::copy(static_cast<T*>(d)->*member, static_cast<const T*>(s)->*member, ctx);
    };
    f.dump = [member](const void* o) { return FieldTraits<F>::dump(static_cast<const T*>(o)->*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  TypeBuilder& op(const char* name, void (T::*fn)()) {
    return addOp(name, ArgKind::None, [fn](void* o, const OpArg&) { (static_cast<T*>(o)->*fn)(); });
  }
  TypeBuilder& op(const char* name, void (T::*fn)(int)) {
    return addOp(name, ArgKind::Int,
                 [fn](void* o, const OpArg& a) { (static_cast<T*>(o)->*fn)(int(std::get<double>(a.value))); });
  }
  TypeBuilder& op(const char* name, void (T::*fn)(float)) {
    return addOp(name, ArgKind::Float,
                 [fn](void* o, const OpArg& a) { (static_cast<T*>(o)->*fn)(float(std::get<double>(a.value))); });
  }
  TypeBuilder& op(const char* name, void (T::*fn)(bool)) {
    return addOp(name, ArgKind::Bool,
                 [fn](void* o, const OpArg& a) { (static_cast<T*>(o)->*fn)(std::get<bool>(a.value)); });
  }
  TypeBuilder& op(const char* name, void (T::*fn)(const std::string&)) {
    return addOp(name, ArgKind::String,
                 [fn](void* o, const OpArg& a) { (static_cast<T*>(o)->*fn)(std::get<std::string>(a.value)); });
  }
  TypeBuilder& op(const char* name, void (T::*fn)(ObjectRef)) {
    return addOp(name, ArgKind::Object,
                 [fn](void* o, const OpArg& a) { (static_cast<T*>(o)->*fn)(std::get<ObjectRef>(a.value)); });
  }
  // A routine operation, startable by name (Component::startRoutine).
  TypeBuilder& routine(const char* name, Routine (T::*fn)()) {
    OpInfo o;
    o.name = name;
    o.isRoutine = true;
    o.routine = [fn](void* obj) { return (static_cast<T*>(obj)->*fn)(); };
    info_.ops.push_back(std::move(o));
    return *this;
  }

 private:
  TypeBuilder& addOp(const char* name, ArgKind k, std::function<void(void*, const OpArg&)> call) {
    OpInfo o;
    o.name = name;
    o.arg = k;
    o.call = std::move(call);
    info_.ops.push_back(std::move(o));
    return *this;
  }
  TypeInfo& info_;
};

// Which per-frame moments T (or a base between it and Component) declares:
// an inherited moment names Component's own empty one.
enum Moment : uint8_t { kMomentFixedUpdate = 1, kMomentUpdate = 2, kMomentLateUpdate = 4 };
template <class T>
constexpr uint8_t momentsOf() {
  using Base = void (Component::*)();
  return uint8_t((std::is_same_v<decltype(&T::fixedUpdate), Base> ? 0 : kMomentFixedUpdate) |
                 (std::is_same_v<decltype(&T::update), Base> ? 0 : kMomentUpdate) |
                 (std::is_same_v<decltype(&T::lateUpdate), Base> ? 0 : kMomentLateUpdate));
}

// Builds (once) the description of a record or component type T that has a
// static reflect(TypeBuilder<T>&).
template <class T>
const TypeInfo& describe(const char* name) {
  static const TypeInfo info = [name] {
    TypeInfo t;
    t.name = name;
    if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>)
      t.create = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (std::is_base_of_v<Component, T>) t.moments = momentsOf<T>();
    TypeBuilder<T> b(t);
    T::reflect(b);
    return t;
  }();
  return info;
}

// Records (plain structs with a static reflect) load from and dump to JSON
// objects field by field.
template <class T>
struct FieldTraits<T, std::enable_if_t<IsRecord<T>::value>> {
  static bool load(const nlohmann::json& j, T& v, LoadContext& ctx) {
    if (!j.is_object()) return ctx.fail("expected an object");
    return describe<T>(T::recordName()).loadFields(&v, j, ctx);
  }
  static void copy(T& d, const T& s, CopyContext& ctx) { describe<T>(T::recordName()).copyFields(&d, &s, ctx); }
  static nlohmann::json dump(const T& v) { return describe<T>(T::recordName()).dumpFields(&v); }
};

}  // namespace tr

// In a component class body: the type's name and its description.
#define TR_COMPONENT(T)                                                   \
  using ReflectedSelf = T;                                                \
  static const ::tr::TypeInfo& staticType() { return ::tr::describe<T>(#T); } \
  static constexpr const char* typeName() { return #T; }

// In a record struct body (nested data such as a list entry of a component).
#define TR_RECORD(T) \
  static constexpr const char* recordName() { return #T; }

// In one .cpp: registers the component type by name for scene files.
#define TR_REGISTER(T)                                                              \
  namespace {                                                                       \
  [[maybe_unused]] const bool tr_registered_##T = [] {                              \
    ::tr::TypeRegistry::instance().add(&T::staticType());                           \
    return true;                                                                    \
  }();                                                                              \
  }
