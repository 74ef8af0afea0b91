#include "platform/core/prefab_library.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/core/world.h"

namespace tr {

PrefabLibrary::PrefabLibrary(const AssetSource& assets, std::string prefabDir, std::shared_ptr<ParsedDocuments> documents)
    : assets_(&assets),
      dir_(std::move(prefabDir)),
      documents_(documents ? std::move(documents) : std::make_shared<ParsedDocuments>()) {}

PrefabLibrary::~PrefabLibrary() {
}

void PrefabLibrary::addGenerator(std::string prefix, Generator g) {
  addSharedGenerator(std::move(prefix), [g = std::move(g)](std::string_view name) -> std::shared_ptr<const nlohmann::json> {
    std::optional<nlohmann::json> doc = g(name);
    return doc ? std::make_shared<const nlohmann::json>(std::move(*doc)) : nullptr;
  });
}

void PrefabLibrary::addSharedGenerator(std::string prefix, SharedGenerator g) {
  generators_.emplace_back(std::move(prefix), std::move(g));
}

bool PrefabLibrary::hasGenerator(std::string_view prefix) const {
  return std::any_of(generators_.begin(), generators_.end(), [&](const auto& g) { return g.first == prefix; });
}

GameObject* PrefabLibrary::addFromJson(const std::string& name, const nlohmann::json& doc, std::string* error) {
  std::string file = "prefab '" + name + "'";
  auto fail = [&](const std::string& m) -> GameObject* {
    if (error) *error = m;
    Log::error("PrefabLibrary", m);
    return nullptr;
  };
  if (!doc.is_object() || !doc.contains("object")) return fail(file + ": a prefab file holds one \"object\"");
  if (std::find(loading_.begin(), loading_.end(), name) != loading_.end())
    return fail(file + ": the prefab contains itself");
  if (loading_.size() >= size_t(SceneLoader::kMaxPrefabDepth))
    return fail(file + ": prefabs nested inside prefabs deeper than " + std::to_string(SceneLoader::kMaxPrefabDepth) +
                " levels");
  loading_.push_back(name);
  std::vector<GameObject*> roots;
  std::vector<std::string> errors;
  bool ok = SceneLoader::buildOne(doc["object"], file, /*scene=*/0, roots, errors);
  loading_.pop_back();
  if (!ok) {
    std::string all;
    for (auto& e : errors) {
      Log::error("PrefabLibrary", e);
      all += (all.empty() ? "" : "; ") + e;
    }
    if (error) *error = all;
    return nullptr;
  }
  templates_[name] = roots[0]->ref();
  return roots[0];
}

void PrefabLibrary::usedGenerated(const std::string& name) {
  auto at = std::find(generated_.begin(), generated_.end(), name);
  if (at != generated_.end()) generated_.erase(at);
  generated_.push_back(name);
  while (generated_.size() > kGeneratedKept) {
    auto old = templates_.find(generated_.front());
    if (old != templates_.end()) {
      if (World* w = World::current()) w->destroy(old->second);
      templates_.erase(old);
    }
    generated_.erase(generated_.begin());
  }
}

GameObject* PrefabLibrary::get(std::string_view name, std::string* error) {
  auto it = templates_.find(name);
  if (it != templates_.end()) {
    std::string n(name);
    if (std::find(generated_.begin(), generated_.end(), n) != generated_.end()) usedGenerated(n);
    return it->second.get();
  }
  std::string n(name);
  if (auto bad = failed_.find(n); bad != failed_.end()) {
    if (error) *error = bad->second;
    return nullptr;
  }
  std::string why;
  GameObject* t = load(n, &why);
  if (!t) failed_[n] = why;
  if (error) *error = why;
  return t;
}

GameObject* PrefabLibrary::load(const std::string& n, std::string* error) {
  for (auto& [prefix, gen] : generators_) {
    if (!n.starts_with(prefix)) continue;
    if (auto doc = gen(n)) {
      GameObject* made = addFromJson(n, *doc, error);
      if (made) usedGenerated(n);
      return made;
    }
  }
  if (n.find("..") != std::string::npos || n.starts_with("/")) {
    std::string m = "prefab name '" + n + "' is not a plain name";
    Log::error("PrefabLibrary", m);
    if (error) *error = m;
    return nullptr;
  }
  std::string err;
  std::shared_ptr<const nlohmann::json> doc = documents_->get(*assets_, dir_ + "/" + n + ".json", err);
  if (!doc) {
    std::string m = "prefab '" + n + "': " + err;
    Log::error("PrefabLibrary", m);
    if (error) *error = m;
    return nullptr;
  }
  return addFromJson(n, *doc, error);
}

GameObject* PrefabLibrary::instantiate(std::string_view name, ObjectRef parent, SceneId scene) {
  GameObject* t = get(name);
  return t ? copyObject(*t, parent, scene) : nullptr;
}

}  // namespace tr
