#include "platform/core/engine.h"

#include <filesystem>
#include <system_error>

#include "platform/core/instance_reset.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"

#ifndef TR_ASSET_DIR
#define TR_ASSET_DIR "assets"
#endif

namespace tr {

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  // Class-wide instances from an earlier engine must not leak into this one.
  InstanceReset::runAll();
  detail::detachedLocals().clear();
  current_ = this;
  logMark_ = Log::mark();
  locals_ = std::make_unique<EngineLocals>();
  // One store for the scene and prefab files this engine reads (shared with
  // other engines when the options name one).
  if (!options_.parsedDocuments) options_.parsedDocuments = std::make_shared<ParsedDocuments>();
  assets_ = options_.assets;
  if (!assets_) {
    std::string root = options_.assetDir.empty() ? std::string(TR_ASSET_DIR) : options_.assetDir, why;
    // Anything but a file is taken as a folder, as before archives: one not
    // there yet only makes reads say Missing.
    std::error_code ec;
    assets_ = std::filesystem::is_regular_file(root, ec) ? AssetSource::open(root, &why) : AssetSource::folder(root);
    if (!assets_) {
      Log::error("Engine", "no assets: " + why);
      assets_ = AssetSource::unusable(root, why);
    }
  }
  time_ = std::make_unique<Time>();
  world_ = std::make_unique<World>();
  scheduler_ = std::make_unique<Scheduler>(*time_);
  scenes_ = std::make_unique<SceneManager>(*assets_, "scenes");
  prefabs_ = std::make_unique<PrefabLibrary>(*assets_, "prefabs", options_.parsedDocuments);
}

Engine::~Engine() {
  // Objects go first: their destroy moments may still reach the backends and
  // the other services, and their handles still resolve meanwhile.
  world_->destroyAll();
  world_.reset();
  scheduler_.reset();
  systems_.clear();
  prefabs_.reset();
  scenes_.reset();
  time_.reset();
  // Engine-local state last: the systems above may still have used it.
  locals_->clear();
  locals_.reset();
  Log::restore(logMark_);
  if (current_ == this) current_ = nullptr;
  detail::detachedLocals().clear();
}

World* World::current() {
  Engine* e = Engine::current();
  return e ? e->worldIfAny() : nullptr;
}
Time* Time::current() {
  Engine* e = Engine::current();
  return e ? e->timeIfAny() : nullptr;
}
Scheduler* Scheduler::current() {
  Engine* e = Engine::current();
  return e ? e->schedulerIfAny() : nullptr;
}
SceneManager* SceneManager::current() {
  Engine* e = Engine::current();
  return e ? e->scenesIfAny() : nullptr;
}
PrefabLibrary* PrefabLibrary::current() {
  Engine* e = Engine::current();
  return e ? e->prefabsIfAny() : nullptr;
}

void Engine::addSystem(std::unique_ptr<EngineSystem> s) { systems_.push_back(std::move(s)); }

void Engine::frame(double realSeconds) {
  int steps = time_->beginFrame(realSeconds);
  time_->advanceGameClock();
  for (auto& s : systems_) s->beginFrame();
  world_->runStarts();
  for (int i = 0; i < steps; ++i) {
    time_->beginFixedStep();
    world_->runFixedUpdate();
    for (auto& s : systems_) s->fixedStep(Time::kFixedStep);
    time_->endFixedStep();
  }
  world_->runUpdate();
  scheduler_->tick();
  world_->runLateUpdate();
  for (auto& s : systems_) s->render();
  world_->flushDestroyed(time_->time());
  scenes_->processPendingLoad();
  for (auto& s : systems_) s->endFrame();
}

void Engine::runFrames(int n) {
  for (int i = 0; i < n && !quit_; ++i) frame(options_.headlessFrameStep);
}

bool Engine::runUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames && !quit_; ++i) {
    if (done()) return true;
    frame(options_.headlessFrameStep);
  }
  return done();
}

GameObject* Engine::createObject(std::string name, ObjectRef parent) {
  return world_->createObject(std::move(name), scenes_->activeScene() ? scenes_->activeScene() : 1, parent);
}

GameObject* Engine::instantiate(GameObject& original, ObjectRef parent) {
  SceneId s = parent ? parent->scene() : (scenes_->activeScene() ? scenes_->activeScene() : 1);
  return copyObject(original, parent, s);
}

GameObject* Engine::instantiatePrefab(std::string_view name, ObjectRef parent) {
  GameObject* t = prefabs_->get(name);
  return t ? instantiate(*t, parent) : nullptr;
}

}  // namespace tr
