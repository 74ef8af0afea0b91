// How each kind of field loads from a scene file, copies with an object
// tree (references into the copied tree are remapped to the copies) and
// dumps for debugging. Asset types (materials, meshes, clips) add their own
// specialisations next to their declarations.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/op_arg.h"

namespace tr {

class Component;
class GameObject;

// State of one file load: where we are (for messages) and the references
// that resolve once every object of the file exists.
class LoadContext {
 public:
  explicit LoadContext(std::string file) : file_(std::move(file)) {}

  const std::string& file() const { return file_; }
  void pushObject(std::string path) { objects_.push_back(std::move(path)); }
  void popObject() { objects_.pop_back(); }
  void pushField(std::string name) { fields_.push_back(std::move(name)); }
  void popField() { fields_.pop_back(); }
  void setComponent(std::string type) { component_ = std::move(type); }

  // Records an error with the current file, object, component and field.
  bool fail(const std::string& what);
  bool ok() const { return errors_.empty(); }
  const std::vector<std::string>& errors() const { return errors_; }
  std::string where() const;

  // "@a/b" names an object by path from the file's top level; "@a/b#Type" a
  // component of that type on it. Resolution runs after the whole file is
  // built; unresolved paths are errors naming the field.
  using ObjectSetter = std::function<std::string(GameObject*)>;  // returns an error, or empty
  using ComponentSetter = std::function<bool(Component*)>;  // false: wrong type
  void deferObject(std::string path, ObjectSetter set);
  // `fieldType` is the name of the field's own type: naming it after '#'
  // binds any component of that type (a base such as "#Collider").
  void deferComponent(std::string path, std::string type, std::string fieldType, ComponentSetter set);

  struct Deferred {
    std::string path, type, where, fieldType;
    ObjectSetter setObject;
    ComponentSetter setComponent;
  };
  std::vector<Deferred>& deferred() { return deferred_; }

  // One asset for every entry of this load that asks for the same thing
  // (the key names the asset and its parameters); empty until set.
  std::shared_ptr<void>& shared(const std::string& key) { return shared_[key]; }

 private:
  std::unordered_map<std::string, std::shared_ptr<void>> shared_;
  std::string file_;
  std::vector<std::string> objects_, fields_;
  std::string component_;
  std::vector<std::string> errors_;
  std::vector<Deferred> deferred_;
};

// Maps originals to copies while an object tree is copied.
struct CopyContext {
  std::unordered_map<HandleId, ObjectRef> objects;
  std::unordered_map<HandleId, Component*> components;
  ObjectRef remap(ObjectRef r) const {
    auto it = objects.find(r.id());
    return it == objects.end() ? r : it->second;
  }
  Component* remap(Component* c) const;
};

template <class T, class Enable = void>
struct FieldTraits;  // undefined for unsupported kinds

template <class T, class = void>
struct IsRecord : std::false_type {};
template <class T>
struct IsRecord<T, std::void_t<decltype(T::recordName())>> : std::true_type {};

namespace detail {
// "[i]", a list element's part of a field path. Built by appending: GCC 12
// warns falsely (-Wrestrict) on "[" + std::to_string(i) + "]" inlined here.
inline std::string indexLabel(size_t i) {
  std::string label(1, '[');
  label += std::to_string(i);
  label += ']';
  return label;
}
bool splitRef(const nlohmann::json& j, std::string& path, std::string& type, LoadContext& ctx);
// A JSON number that fits a float (finite, within +-FLT_MAX); false otherwise.
bool toFloat(const nlohmann::json& j, float& out);
// A JSON integer, or a float holding a whole number, within int32; false otherwise.
bool toInt32(const nlohmann::json& j, int32_t& out);
// The unqualified C++ name of a type ("Collider" for tr::Collider).
std::string plainTypeName(const std::type_info& t);
}

template <>
struct FieldTraits<int32_t> {
  static bool load(const nlohmann::json& j, int32_t& v, LoadContext& ctx) {
    if (!j.is_number()) return ctx.fail("expected an integer");
    if (!detail::toInt32(j, v))
      return ctx.fail(j.is_number_integer() ? "integer out of 32-bit range" : "expected an integer (32-bit)");
    return true;
  }
  static void copy(int32_t& d, const int32_t& s, CopyContext&) { d = s; }
  static nlohmann::json dump(int32_t v) { return v; }
};

template <>
struct FieldTraits<float> {
  static bool load(const nlohmann::json& j, float& v, LoadContext& ctx) {
    if (!j.is_number()) return ctx.fail("expected a number");
    if (!detail::toFloat(j, v)) return ctx.fail("number out of range");
    return true;
  }
  static void copy(float& d, const float& s, CopyContext&) { d = s; }
  static nlohmann::json dump(float v) { return v; }
};

template <>
struct FieldTraits<bool> {
  static bool load(const nlohmann::json& j, bool& v, LoadContext& ctx) {
    if (!j.is_boolean()) return ctx.fail("expected true or false");
    v = j.get<bool>();
    return true;
  }
  static void copy(bool& d, const bool& s, CopyContext&) { d = s; }
  static nlohmann::json dump(bool v) { return v; }
};

template <>
struct FieldTraits<std::string> {
  static bool load(const nlohmann::json& j, std::string& v, LoadContext& ctx) {
    if (!j.is_string()) return ctx.fail("expected a string");
    v = j.get<std::string>();
    return true;
  }
  static void copy(std::string& d, const std::string& s, CopyContext&) { d = s; }
  static nlohmann::json dump(const std::string& v) { return v; }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static bool load(const nlohmann::json& j, E& v, LoadContext& ctx) {
    int32_t x = 0;
    if (!j.is_number_integer()) return ctx.fail("expected an enumeration number");
    if (!detail::toInt32(j, x) || x < -1000 || x > 1000) return ctx.fail("enumeration number out of range");
    v = E(x);
    return true;
  }
  static void copy(E& d, const E& s, CopyContext&) { d = s; }
  static nlohmann::json dump(E v) { return int(v); }
};

template <glm::length_t N>
struct FieldTraits<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static bool load(const nlohmann::json& j, V& v, LoadContext& ctx) {
    if (N == 4 && j.is_string()) return loadHex(j.get<std::string>(), v, ctx);
    if (!j.is_array() || (j.size() != size_t(N) && !(N == 4 && j.size() == 3)))
      return ctx.fail("expected an array of " + std::to_string(N) + " numbers");
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return ctx.fail("expected numbers in the array");
      if (!detail::toFloat(j[i], v[int(i)])) return ctx.fail("number out of range at [" + std::to_string(i) + "]");
    }
    if (N == 4 && j.size() == 3) v[3 % N] = 1.f;
    return true;
  }
  static bool loadHex(const std::string& s, V& v, LoadContext& ctx);
  static void copy(V& d, const V& s, CopyContext&) { d = s; }
  static nlohmann::json dump(const V& v) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};

bool parseHexColor(const std::string& s, Vec4& out);

template <glm::length_t N>
bool FieldTraits<glm::vec<N, float, glm::defaultp>>::loadHex(const std::string& s, V& v, LoadContext& ctx) {
  Vec4 c;
  if (!parseHexColor(s, c)) return ctx.fail("expected a colour like \"#rrggbb\" or \"#rrggbbaa\"");
  for (int i = 0; i < N; ++i) v[i] = c[i];
  return true;
}

template <class T>
struct FieldTraits<std::vector<T>> {
  static bool load(const nlohmann::json& j, std::vector<T>& v, LoadContext& ctx) {
    if (!j.is_array()) return ctx.fail("expected an array");
    v.clear();
    v.resize(j.size());  // sized once: deferred references keep element addresses
    bool ok = true;
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.pushField(detail::indexLabel(i));
      ok = FieldTraits<T>::load(j[i], v[i], ctx) && ok;
      ctx.popField();
    }
    return ok;
  }
  static void copy(std::vector<T>& d, const std::vector<T>& s, CopyContext& ctx) {
    d.resize(s.size());
    for (size_t i = 0; i < s.size(); ++i) FieldTraits<T>::copy(d[i], s[i], ctx);
  }
  static nlohmann::json dump(const std::vector<T>& v) {
    nlohmann::json a = nlohmann::json::array();
    for (auto& x : v) a.push_back(FieldTraits<T>::dump(x));
    return a;
  }
};

template <>
struct FieldTraits<ObjectRef> {
  static bool load(const nlohmann::json& j, ObjectRef& v, LoadContext& ctx);
  static void copy(ObjectRef& d, const ObjectRef& s, CopyContext& ctx) { d = ctx.remap(s); }
  static nlohmann::json dump(const ObjectRef& v);
};

nlohmann::json dumpComponentRef(HandleId id);

template <class T>
struct FieldTraits<Ref<T>> {
  static bool load(const nlohmann::json& j, Ref<T>& v, LoadContext& ctx) {
    v.reset();
    if (j.is_null()) return true;
    std::string path, type;
    if (!detail::splitRef(j, path, type, ctx)) return false;
    Ref<T>* slot = &v;
    ctx.deferComponent(path, type.empty() ? std::string() : type, detail::plainTypeName(typeid(T)), [slot](Component* c) {
      T* t = dynamic_cast<T*>(c);
      if (!t) return false;
      *slot = Ref<T>(t);
      return true;
    });
    return true;
  }
  static void copy(Ref<T>& d, const Ref<T>& s, CopyContext& ctx) {
    Component* c = ctx.remap(static_cast<Component*>(s.get()));
    d = Ref<T>(dynamic_cast<T*>(c));
  }
  static nlohmann::json dump(const Ref<T>& v) { return dumpComponentRef(v.id()); }
};

template <>
struct FieldTraits<OpArg> {
  static bool load(const nlohmann::json& j, OpArg& v, LoadContext& ctx);
  static void copy(OpArg& d, const OpArg& s, CopyContext& ctx) {
    d = s;
    if (auto* o = std::get_if<ObjectRef>(&s.value)) d.value = ctx.remap(*o);
  }
  static nlohmann::json dump(const OpArg& v);
};

}  // namespace tr
