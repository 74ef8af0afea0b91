/*
 * Turns a build list of scene names into loaded scenes, with one of them active at a time. A
 * request made during a frame only records an index; processPendingLoad later hands it to loadNow,
 * which reads, checks and builds the new scene before it touches the old one, so a failure leaves
 * the current scene in place. In between, buildScene picks between building from the parsed
 * document and copying a kept template.
 */
#include "platform/core/scene_manager.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/core/scheduler.h"
#include "platform/core/world.h"

namespace tr {

SceneManager::SceneManager(const AssetSource& assets, std::string sceneDir)
    : assets_(&assets), dir_(std::move(sceneDir)) {}

SceneManager::~SceneManager() {
  // The templates are the world's objects: they go with it.
}

// A scene loaded once is built from its document; loaded again from the
// same parse, it is built once more, as a template (never woken, outside
// every scene), and from then on every load copies the template: copying
// costs a fraction of reading the document's objects, fields and
// references again. A changed file gets a new parse, which starts over.
bool SceneManager::buildScene(int index, const std::shared_ptr<const nlohmann::json>& doc, const std::string& file,
                              SceneId id, std::vector<GameObject*>& roots, std::vector<std::string>& errors) {
  World& world = *World::current();
  // The first load finds another doc here and builds from it; the second finds the same doc but no
  // roots and makes the template; the third finds both and only copies. Documents are compared by
  // pointer, and holding the pointer here keeps a later parse from getting the same address.
  Kept& kept = kept_[index];
  std::vector<GameObject*> tpl;
  bool whole = kept.doc == doc && !kept.roots.empty();
  for (const ObjectRef& r : kept.roots) {
    GameObject* o = r.get();
    whole = whole && o;
    if (o) tpl.push_back(o);
  }
  if (kept.doc != doc || !whole) {
    // What is left of an outdated or partly destroyed template lies outside every scene, so no
    // unload would collect it.
    for (GameObject* o : tpl) world.destroyNow(o);
    const bool again = kept.doc == doc;
    kept = Kept{doc, {}};
    if (!again) return SceneLoader::build((*doc)["objects"], file, id, roots, errors);
    tpl.clear();
    if (!SceneLoader::build((*doc)["objects"], file, /*scene=*/0, tpl, errors)) {
      // Forgets the parse too, so the next load starts over with a plain build.
      kept = Kept{};
      return false;
    }
    // Kept as refs, not pointers: a template object destroyed in the meantime reads null, which
    // clears `whole` and has the template rebuilt.
    for (GameObject* o : tpl) kept.roots.push_back(o->ref());
    if (tpl.empty()) return true;
  }
  roots = copyScene(tpl, id);
  return true;
}

void SceneManager::setBuildList(std::vector<std::string> names) { build_ = std::move(names); }

bool SceneManager::loadBuildList(std::string* error) {
  nlohmann::json doc;
  std::string err;
  std::string rel = dir_ + "/build.json", file = assets_->nameOf(rel);
  if (!SceneLoader::readJson(*assets_, rel, doc, err)) {
    if (error) *error = err;
    return false;
  }
  // `contains` is false for anything but an object, so a file holding a bare array is refused here
  // too.
  if (!doc.contains("scenes") || !doc["scenes"].is_array()) {
    if (error) *error = "'" + file + "': expected {\"scenes\": [names]}";
    return false;
  }
  build_.clear();
  for (auto& s : doc["scenes"]) {
    if (!s.is_string()) {
      if (error) *error = "'" + file + "': scene names must be strings";
      return false;
    }
    build_.push_back(s.get<std::string>());
  }
  return true;
}

int SceneManager::buildIndexOf(std::string_view name) const {
  for (size_t i = 0; i < build_.size(); ++i)
    if (build_[i] == name) return int(i);
  return -1;
}

std::string SceneManager::activeSceneName() const {
  // The list can be replaced after a load: with index 3 active and only two names left, this gives
  // an empty string instead of reading past the end.
  return activeIndex_ >= 0 && activeIndex_ < int(build_.size()) ? build_[size_t(activeIndex_)] : std::string();
}

bool SceneManager::loadScene(int index) {
  if (index < 0 || index >= int(build_.size())) {
    Log::error("SceneManager", "no scene at build index " + std::to_string(index));
    return false;
  }
  // A later request in the same frame overwrites this one. True only means the index is valid; the
  // file is not read until the load runs.
  pending_ = index;
  return true;
}

bool SceneManager::loadScene(std::string_view name) {
  int i = buildIndexOf(name);
  if (i < 0) {
    Log::error("SceneManager", "no scene named '" + std::string(name) + "' in the build list");
    return false;
  }
  return loadScene(i);
}

bool SceneManager::processPendingLoad() {
  if (!pending_) return false;
  int i = *pending_;
  // Cleared before loading, so a scene that fails is not tried again every frame, and a request
  // made while the new objects wake stays for the next call.
  pending_.reset();
  return loadNow(i);
}

void SceneManager::dontDestroyOnLoad(GameObject& root) {
  GameObject* r = &root;
  while (GameObject* p = r->parent().get()) r = p;
  World::current()->moveToScene(r, kPersistent);
}

bool SceneManager::loadNow(int index) {
  if (index < 0 || index >= int(build_.size())) {
    Log::error("SceneManager", "no scene at build index " + std::to_string(index));
    return false;
  }
  const std::string& name = build_[size_t(index)];
  std::string rel = dir_ + "/" + name + ".json", file = assets_->nameOf(rel);
  std::string err;
  auto reject = [&](const std::vector<std::string>& errs) {
    for (auto& e : errs) Log::error("SceneManager", e);
    Log::error("SceneManager", "scene '" + name + "' was not loaded; the game goes on with " +
                                   (active_ ? "scene '" + activeSceneName() + "'" : std::string("no scene")));
    return false;
  };
  // A scene loaded again (back to the menu, a level restarted) reuses its
  // parse while the file is unchanged.
  Engine* engine = Engine::current();
  std::shared_ptr<const nlohmann::json> parsed;
  if (engine && engine->options().parsedDocuments) {
    parsed = engine->options().parsedDocuments->get(*assets_, rel, err);
  } else {
    // Each parse made here has a new address, so without the shared documents buildScene does not
    // reach its template path.
    auto own = std::make_shared<nlohmann::json>();
    if (SceneLoader::readJson(*assets_, rel, *own, err)) parsed = std::move(own);
  }
  if (!parsed) return reject({err});
  const nlohmann::json& doc = *parsed;
  if (!doc.is_object() || !doc.contains("objects")) return reject({"'" + file + "': a scene file holds \"objects\""});
  if (std::vector<std::string> bad; !SceneLoader::checkSceneDocument(doc, file, bad)) return reject(bad);

  World& world = *World::current();
  // 0 means no scene (templates use it) and 1 is the persistent scene, so ids count up from 2. A
  // failed build uses up its id.
  SceneId id = nextId_++;
  std::vector<GameObject*> roots;
  std::vector<std::string> errors;
  if (!buildScene(index, parsed, file, id, roots, errors)) return reject(errors);

  // Unload: disable everything of the old scene, then destroy it.
  if (active_) {
    std::vector<GameObject*> old = world.roots(active_);
    // All old roots go dormant before the first is destroyed, so whatever runs on disabling still
    // finds the other old objects in place.
    for (GameObject* r : old) r->setDormant(true);
    for (GameObject* r : old) world.destroyNow(r);
    if (Scheduler::current()) Scheduler::current()->prune();
    for (auto& f : onSceneUnloaded) f();
  }
  // Set before the settings callbacks and the waking, so both already see the new scene as the
  // active one.
  active_ = id;
  activeIndex_ = index;
  ++loads_;
  nlohmann::json settings = doc.contains("settings") ? doc["settings"] : nlohmann::json::object();
  for (auto& f : onSceneSettings) f(settings);
  for (GameObject* r : roots) r->setDormant(false);
  Log::debug("SceneManager", "loaded scene '" + name + "' (build index " + std::to_string(index) + ")");
  return true;
}

}  // namespace tr
