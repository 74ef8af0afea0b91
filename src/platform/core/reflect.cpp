#include "platform/core/reflect.h"

#include <cfloat>
#include <cmath>
#include <cstdint>

#include "platform/core/component.h"

namespace tr {

const FieldInfo* TypeInfo::field(std::string_view n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
  for (auto& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

bool TypeInfo::call(void* obj, std::string_view opName, const OpArg& arg, std::string* why) const {
  const OpInfo* o = op(opName);
  auto fail = [&](std::string m) {
    if (why) *why = std::move(m);
    return false;
  };
  if (!o) return fail(name + " has no operation '" + std::string(opName) + "'");
  if (o->isRoutine) {
    auto* c = static_cast<Component*>(obj);
    c->startRoutine(o->routine(obj));
    return true;
  }
  OpArg a = arg;
  switch (o->arg) {
    case ArgKind::None: break;
    case ArgKind::Int:
    case ArgKind::Float: {
      if (auto* b = std::get_if<bool>(&a.value)) a.value = double(*b);
      if (!std::holds_alternative<double>(a.value)) return fail(name + "." + o->name + " takes a number");
      // out of range, the conversion to the operation's type would be undefined
      double d = std::get<double>(a.value);
      if (o->arg == ArgKind::Int && !(d >= double(INT32_MIN) && d <= double(INT32_MAX)))
        return fail(name + "." + o->name + " takes a 32-bit integer");
      if (o->arg == ArgKind::Float && !(std::fabs(d) <= double(FLT_MAX)))
        return fail(name + "." + o->name + " takes a number within float range");
      break;
    }
    case ArgKind::Bool:
      if (auto* d = std::get_if<double>(&a.value)) a.value = *d != 0;
      if (!std::holds_alternative<bool>(a.value)) return fail(name + "." + o->name + " takes true or false");
      break;
    case ArgKind::String:
      if (a.empty()) a.value = std::string();
      if (!std::holds_alternative<std::string>(a.value)) return fail(name + "." + o->name + " takes a string");
      break;
    case ArgKind::Object:
      if (a.empty()) a.value = ObjectRef();
      if (!std::holds_alternative<ObjectRef>(a.value)) return fail(name + "." + o->name + " takes an object");
      break;
  }
  o->call(obj, a);
  return true;
}

bool TypeInfo::loadFields(void* obj, const nlohmann::json& j, LoadContext& ctx) const {
  bool ok = true;
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "type" || k == "enabled") continue;
    const FieldInfo* f = field(k);
    if (!f) {
      ctx.pushField(k);
      ctx.fail(name + " has no field '" + k + "'");
      ctx.popField();
      ok = false;
      continue;
    }
    ok = f->load(obj, it.value(), ctx) && ok;
  }
  return ok;
}

void TypeInfo::copyFields(void* dst, const void* src, CopyContext& ctx) const {
  for (auto& f : fields) f.copy(dst, src, ctx);
}

nlohmann::json TypeInfo::dumpFields(const void* obj) const {
  nlohmann::json j = nlohmann::json::object();
  for (auto& f : fields) j[f.name] = f.dump(obj);
  return j;
}

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry r;
  return r;
}

void TypeRegistry::add(const TypeInfo* t) { types_[t->name] = t; }

const TypeInfo* TypeRegistry::find(std::string_view n) const {
  auto it = types_.find(n);
  return it == types_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [k, v] : types_) out.push_back(k);
  return out;
}

}  // namespace tr
