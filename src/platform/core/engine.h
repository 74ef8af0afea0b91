// The engine: owns the world, time, scheduler, scenes, prefabs, the asset
// source every asset is read through, the data directory, the preference
// store and the backends, and runs frames in a fixed order:
//
//   0. the clocks: real time, then the game clock by the scaled frame
//      length (every moment of the frame reads the frame's time)
//   1. backends' beginFrame (input)
//   2. start of components enabled since the last frame
//   3. fixed steps due this frame: fixedUpdate, then physics and its events
//   4. update
//   5. timed routines and delayed calls
//   6. lateUpdate
//   7. render (cameras, after-render moments)
//   8. destruction of objects marked this frame (or due by a timer)
//   9. a scene load asked for during the frame
//  10. backends' endFrame
//
// Systems (EngineSystem) run each hook in the order they were added. The
// game adds, in this order: the window renderer (it reads the window's
// input in beginFrame, so it comes first), the UI input system (buttons
// read that input in the same frame), physics, audio (app/app.cpp).
//
// Every service belongs to the Engine that made it and dies with it: the
// core ones below as members, the others (input, audio, render caches, UI
// fonts, backend bridges) as engine-local state (engine_local.h). The
// class-wide instances of the game are reset when an engine starts
// (instance_reset.h). A second engine in the same process starts clean.
//
// One Engine runs at a time. Engine::current() (set by the constructor,
// cleared by the destructor) is the single process-wide entry point; the
// `X::current()` functions of the services (World, Time, Scheduler,
// SceneManager, PrefabLibrary) and the static APIs of Input, Log, ... only
// forward to it. Components reach the engine through these; new code may
// also use Engine::current()->world() etc. directly.
//
// Threads: everything here runs on the main thread. No engine call is safe
// from a backend thread.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset_source.h"
#include "platform/core/engine_local.h"
#include "platform/core/engine_system.h"
#include "platform/core/log.h"
#include "platform/core/prefab_library.h"
#include "platform/core/scene_manager.h"
#include "platform/core/scheduler.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace tr {

class PrefStore;

struct EngineOptions {
  bool headless = true;
  // The assets: a folder or a zip archive (AssetSource::open); empty = the
  // build's asset folder. `assets`, when set, is used instead (a source
  // opened once and shared by several engines).
  std::string assetDir;
  std::shared_ptr<const AssetSource> assets;
  std::string dataDir;   // where everything the game writes lives; empty = see dataDir()
  bool inMemoryPrefs = false;  // tests: nothing written at all (no data directory)
  double headlessFrameStep = 0.02;  // real seconds per headless frame
  // Parsed prefab files shared with other engines of the process (read-only
  // data only); empty = this engine parses its own.
  std::shared_ptr<ParsedDocuments> parsedDocuments;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  static Engine* current() { return current_; }

  const EngineOptions& options() const { return options_; }
  // Every asset is read through this (see asset_source.h).
  const AssetSource& assets() const { return *assets_; }
  // The one folder everything the game writes goes in (preferences,
  // ghosts, cached settings, the shader program cache): the options'
  // dataDir, else $TARMAC_DATA_DIR, else SDL's preference path for the
  // game. Empty for an engine with inMemoryPrefs, and when no folder can be
  // found (nothing is written then). Resolved once, on first use; it
  // belongs to platform/os/data_dir.cpp and lives in this engine's locals.
  const std::string& dataDir();
  World& world() { return *world_; }
  Time& time() { return *time_; }
  Scheduler& scheduler() { return *scheduler_; }
  SceneManager& scenes() { return *scenes_; }
  PrefabLibrary& prefabs() { return *prefabs_; }
  // The preference store, opened on first use (in memory, or in the data
  // folder of the options). It belongs to the preferences service
  // (platform/prefs/engine_prefs.cpp) and lives in this engine's locals.
  PrefStore& prefs();
  // State of the services outside core; see engine_local.h.
  EngineLocals& locals() { return *locals_; }

  // The services while they exist (null during construction and teardown);
  // behind the services' own current() functions.
  World* worldIfAny() const { return world_.get(); }
  Time* timeIfAny() const { return time_.get(); }
  Scheduler* schedulerIfAny() const { return scheduler_.get(); }
  SceneManager* scenesIfAny() const { return scenes_.get(); }
  PrefabLibrary* prefabsIfAny() const { return prefabs_.get(); }

  void addSystem(std::unique_ptr<EngineSystem> s);
  template <class T>
  T* system() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // One frame of `realSeconds`.
  void frame(double realSeconds);
  // Headless: `n` frames of the fixed headless step (stops early on quit).
  void runFrames(int n);
  // Runs frames until `done` returns true or `maxFrames` pass; true if done.
  bool runUntil(const std::function<bool()>& done, int maxFrames);

  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  // Creates an object in the active scene at run time.
  GameObject* createObject(std::string name, ObjectRef parent = {});
  GameObject* instantiate(GameObject& original, ObjectRef parent = {});
  GameObject* instantiatePrefab(std::string_view name, ObjectRef parent = {});

 private:
  static inline Engine* current_ = nullptr;
  EngineOptions options_;
  std::shared_ptr<const AssetSource> assets_;
  Log::Mark logMark_;
  std::unique_ptr<EngineLocals> locals_;
  std::unique_ptr<Time> time_;
  std::unique_ptr<World> world_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<PrefabLibrary> prefabs_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  bool quit_ = false;
};

}  // namespace tr
