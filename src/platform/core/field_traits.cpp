/*
 * Converts field values between JSON and the engine's types, and collects load errors together
 * with the place they occurred. A reference is loaded in two steps: its text is split at once,
 * then a setter is queued in the LoadContext to fill the field when the object is known. The field
 * must therefore stay at its address until that setter has run. Dumping goes the other way and
 * writes null for a reference that no longer resolves.
 */
#include "platform/core/field_traits.h"

#include <cxxabi.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/core/scene_loader_json.h"
#include "platform/core/world.h"

namespace tr {

bool LoadContext::fail(const std::string& what) {
  errors_.push_back(where() + ": " + what);
  return false;
}

// Joins the field stack into one path: "onClick", "[0]" and "arg" become onClick[0].arg, as an
// index takes no dot before it.
std::string LoadContext::where() const {
  std::string w = "'" + file_ + "'";
  if (!objects_.empty()) w += ", object '" + cutPathForMessage(objects_.back(), '/') + "'";
  if (!component_.empty() && !objects_.empty()) w += ", component " + component_;
  if (!fields_.empty()) {
    std::string f;
    for (auto& s : fields_) f += (s.starts_with("[") || f.empty()) ? s : "." + s;
    w += ", field '" + cutPathForMessage(f, '.') + "'";
  }
  return w;
}

void LoadContext::deferObject(std::string path, ObjectSetter set) {
  // The location is taken now, since the object and field stacks will have moved on when the
  // setter runs.
  deferred_.push_back({std::move(path), {}, where(), {}, std::move(set), nullptr});
}

void LoadContext::deferComponent(std::string path, std::string type, std::string fieldType, ComponentSetter set) {
  deferred_.push_back({std::move(path), std::move(type), where(), std::move(fieldType), nullptr, std::move(set)});
}

// A component that is not in the map, so not part of the copy, is returned unchanged: the copy
// then shares that reference with the original.
Component* CopyContext::remap(Component* c) const {
  if (!c) return nullptr;
  auto it = components.find(c->handleId());
  return it == components.end() ? c : it->second;
}

namespace detail {
// "@yard/gate#Door" gives path "yard/gate" and type "Door"; without a '#' the type is empty. On
// failure path and type keep their old values.
bool splitRef(const nlohmann::json& j, std::string& path, std::string& type, LoadContext& ctx) {
  if (!j.is_string()) return ctx.fail("expected a reference like \"@path/to/object\" or null");
  std::string s = j.get<std::string>();
  if (s.empty() || s[0] != '@') return ctx.fail("a reference starts with '@': \"" + s + "\"");
  s = s.substr(1);
  size_t hash = s.find('#');
  path = s.substr(0, hash);
  type = hash == std::string::npos ? "" : s.substr(hash + 1);
  return true;
}

bool toFloat(const nlohmann::json& j, float& out) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  // Checked as a double, because converting a value outside float's range is undefined; 1e39 is
  // refused here.
  if (!std::isfinite(d) || std::fabs(d) > double(FLT_MAX)) return false;
  out = float(d);
  return true;
}

bool toInt32(const nlohmann::json& j, int32_t& out) {
  // Must come before the signed test, which is also true for unsigned numbers: there a value above
  // INT64_MAX would wrap and could pass as a small negative one.
  if (j.is_number_unsigned()) {
    uint64_t u = j.get<uint64_t>();
    if (u > uint64_t(INT32_MAX)) return false;
    out = int32_t(u);
    return true;
  }
  if (j.is_number_integer()) {
    int64_t x = j.get<int64_t>();
    if (x < INT32_MIN || x > INT32_MAX) return false;
    out = int32_t(x);
    return true;
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // Written as a negated range so that NaN fails as well. 3.0 is accepted as 3, while 3.5 is
    // refused.
    if (!(d >= double(INT32_MIN) && d <= double(INT32_MAX)) || d != std::trunc(d)) return false;
    out = int32_t(d);
    return true;
  }
  return false;
}

std::string plainTypeName(const std::type_info& t) {
  int status = 0;
  char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string n = status == 0 && d ? d : t.name();
  // The demangled name is allocated with malloc and owned by the caller; free accepts null when
  // demangling failed.
  std::free(d);
  size_t colon = n.rfind("::");
  return colon == std::string::npos ? n : n.substr(colon + 2);
}
}  // namespace detail

bool FieldTraits<ObjectRef>::load(const nlohmann::json& j, ObjectRef& v, LoadContext& ctx) {
  v.reset();
  if (j.is_null()) return true;
  std::string path, type;
  if (!detail::splitRef(j, path, type, ctx)) return false;
  // Only the path is used here; a "#type" part is split off and ignored.
  ObjectRef* slot = &v;
  ctx.deferObject(path, [slot](GameObject* o) {
    *slot = o->ref();
    return std::string();
  });
  return true;
}

nlohmann::json FieldTraits<ObjectRef>::dump(const ObjectRef& v) {
  GameObject* o = v.get();
  return o ? nlohmann::json("@" + o->path()) : nlohmann::json(nullptr);
}

nlohmann::json dumpComponentRef(HandleId id) {
  Component* c = World::current() ? World::current()->component(id) : nullptr;
  return c ? nlohmann::json("@" + c->gameObject().path() + "#" + c->type().name) : nlohmann::json(nullptr);
}

bool FieldTraits<OpArg>::load(const nlohmann::json& j, OpArg& v, LoadContext& ctx) {
  if (j.is_null()) {
    v = OpArg{};
  } else if (j.is_boolean()) {
    v = OpArg(j.get<bool>());
  } else if (j.is_number()) {
    v = OpArg(j.get<double>());
  } else if (j.is_string()) {
    std::string s = j.get<std::string>();
    if (!s.empty() && s[0] == '@') {
      // The variant must hold an ObjectRef before the load, which keeps a pointer to it; assigning
      // another kind of value before the setter runs would leave that pointer dangling.
      v.value = ObjectRef();
      return FieldTraits<ObjectRef>::load(j, std::get<ObjectRef>(v.value), ctx);
    }
    v = OpArg(s);
  } else {
    return ctx.fail("an argument is a number, true/false, a string or an \"@object\" reference");
  }
  return true;
}

nlohmann::json FieldTraits<OpArg>::dump(const OpArg& v) {
  if (auto* d = std::get_if<double>(&v.value)) return *d;
  if (auto* b = std::get_if<bool>(&v.value)) return *b;
  if (auto* s = std::get_if<std::string>(&v.value)) return *s;
  if (auto* o = std::get_if<ObjectRef>(&v.value)) return FieldTraits<ObjectRef>::dump(*o);
  return nullptr;
}

bool parseHexColor(const std::string& s, Vec4& out) {
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  // Alpha starts opaque for the form without it: "#FF8000" has 7 characters, so three pairs are
  // read, giving 1, 0.502, 0 and alpha 1.
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
    unsigned x;
    if (std::sscanf(s.c_str() + 1 + 2 * i, "%2x", &x) != 1) return false;
    v[i] = x;
  }
  out = Vec4(v[0] / 255.f, v[1] / 255.f, v[2] / 255.f, v[3] / 255.f);
  return true;
}

}  // namespace tr
