#include "platform/core/prefab_ref.h"

#include "platform/core/prefab_library.h"

namespace tr {

GameObject* PrefabRef::get() const {
  if (name.empty() || !PrefabLibrary::current()) return nullptr;
  return PrefabLibrary::current()->get(name);
}

bool FieldTraits<std::vector<PrefabRef>>::load(const nlohmann::json& j, std::vector<PrefabRef>& v, LoadContext& ctx) {
  v.clear();
  if (j.is_object()) {
    if (!j.contains("pattern") || !j["pattern"].is_string() || !j.contains("from") || !j["from"].is_number_integer() ||
        !j.contains("to") || !j["to"].is_number_integer())
      return ctx.fail("a prefab range is {\"pattern\": \"Name{}\", \"from\": 1, \"to\": N}");
    std::string pat = j["pattern"].get<std::string>();
    size_t at = pat.find("{}");
    if (at == std::string::npos) return ctx.fail("the pattern needs a {} where the number goes");
    int32_t from = 0, to = 0;
    if (!detail::toInt32(j["from"], from) || !detail::toInt32(j["to"], to))
      return ctx.fail("\"from\" and \"to\" must be 32-bit integers");
    // 64-bit arithmetic: neither the size nor the counter can overflow.
    const int64_t first = from, last = to;
    if (last < first || last - first + 1 > kMaxPrefabRange)
      return ctx.fail("the range " + std::to_string(first) + ".." + std::to_string(last) + " is empty or longer than " +
                      std::to_string(kMaxPrefabRange));
    v.reserve(size_t(last - first + 1));
    for (int64_t i = first; i <= last; ++i) v.push_back({pat.substr(0, at) + std::to_string(i) + pat.substr(at + 2)});
    return true;
  }
  if (!j.is_array()) return ctx.fail("expected a list of prefab names or a {\"pattern\"...} range");
  for (size_t i = 0; i < j.size(); ++i) {
    PrefabRef r;
    ctx.pushField("[" + std::to_string(i) + "]");
    bool ok = FieldTraits<PrefabRef>::load(j[i], r, ctx);
    ctx.popField();
    if (!ok) return false;
    v.push_back(std::move(r));
  }
  return true;
}

nlohmann::json FieldTraits<std::vector<PrefabRef>>::dump(const std::vector<PrefabRef>& v) {
  nlohmann::json a = nlohmann::json::array();
  for (auto& r : v) a.push_back(r.name);
  return a;
}

}  // namespace tr
