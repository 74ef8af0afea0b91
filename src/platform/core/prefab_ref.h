// A field that names a prefab template, loaded only when it is first used
// (a list of 500 level templates costs nothing until a level is played).
#pragma once
#include <string>

#include "platform/core/field_traits.h"

namespace tr {

class GameObject;

struct PrefabRef {
  std::string name;
  // The template (loaded on first use); null, with the reason logged, when
  // it cannot be loaded.
  GameObject* get() const;
  bool empty() const { return name.empty(); }
};

template <>
struct FieldTraits<PrefabRef> {
  static bool load(const nlohmann::json& j, PrefabRef& v, LoadContext& ctx) {
    if (j.is_null()) {
      v.name.clear();
      return true;
    }
    if (!j.is_string()) return ctx.fail("a prefab is named by a string");
    v.name = j.get<std::string>();
    return true;
  }
  static void copy(PrefabRef& d, const PrefabRef& s, CopyContext&) { d = s; }
  static nlohmann::json dump(const PrefabRef& v) { return v.name; }
};

// A list of prefab names may be written compactly in a scene file as
// {"pattern": "Mode1Level/{}", "from": 1, "to": 500}.
template <>
struct FieldTraits<std::vector<PrefabRef>> {
  static constexpr int64_t kMaxPrefabRange = 100000;
  static bool load(const nlohmann::json& j, std::vector<PrefabRef>& v, LoadContext& ctx);
  static void copy(std::vector<PrefabRef>& d, const std::vector<PrefabRef>& s, CopyContext&) { d = s; }
  static nlohmann::json dump(const std::vector<PrefabRef>& v);
};

}  // namespace tr
