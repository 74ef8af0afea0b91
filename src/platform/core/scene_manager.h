// Scenes: the build list (names, files under assets/scenes/), loading by
// index or name, the active scene's index, and the persistent scene that
// holds objects which survive loads. A load asked for during a frame
// happens at the end of that frame: every object of the old scene is
// disabled, then destroyed (its routines and delayed calls go with it), and
// the new scene's objects are created (from the second load of an unchanged
// file on, copied from a template of the scene kept for the run). A scene file that fails to load is
// rejected whole; the current scene stays and the log says why.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/asset_source.h"
#include "platform/core/game_object.h"

namespace tr {

class SceneManager {
 public:
  // Scene files are `sceneDir`/NAME.json in `assets`, which must outlive this.
  SceneManager(const AssetSource& assets, std::string sceneDir);
  ~SceneManager();
  static SceneManager* current();  // the current engine's (null when none)

  void setBuildList(std::vector<std::string> names);
  // Reads assets/scenes/build.json ({"scenes": ["Startup", ...]}).
  bool loadBuildList(std::string* error);
  const std::vector<std::string>& buildList() const { return build_; }
  int buildIndexOf(std::string_view name) const;  // -1 if absent

  // Asks for a load at the end of the frame; false for an unknown scene.
  bool loadScene(int buildIndex);
  bool loadScene(std::string_view name);
  // Loads at once (start-up and tests; never from inside a frame).
  bool loadNow(int buildIndex);
  // Runs the pending load, if any; called by the engine at the end of a frame.
  bool processPendingLoad();
  bool hasPendingLoad() const { return pending_.has_value(); }

  int activeBuildIndex() const { return activeIndex_; }
  std::string activeSceneName() const;
  SceneId activeScene() const { return active_; }
  SceneId persistentScene() const { return kPersistent; }
  // Moves a root object into the persistent scene (it survives loads).
  void dontDestroyOnLoad(GameObject& root);
  uint64_t loadCount() const { return loads_; }

  // Called with the new scene's "settings" (sky, fog, light) before its
  // objects wake, and after every unload; systems register here. Both run
  // on the main thread inside the load (end of a frame, or loadNow); they
  // must not load a scene, destroy objects or the world.
  std::vector<std::function<void(const nlohmann::json& settings)>> onSceneSettings;
  std::vector<std::function<void()>> onSceneUnloaded;

 private:
  static constexpr SceneId kPersistent = 1;
  // Per build index: the parse the scene was last built from and, once it
  // was loaded twice from that parse, the roots of its template.
  struct Kept {
    std::shared_ptr<const nlohmann::json> doc;
    std::vector<ObjectRef> roots;
  };
  std::map<int, Kept> kept_;
  bool buildScene(int index, const std::shared_ptr<const nlohmann::json>& doc, const std::string& file, SceneId id,
                  std::vector<GameObject*>& roots, std::vector<std::string>& errors);
  const AssetSource* assets_;
  std::string dir_;
  std::vector<std::string> build_;
  std::optional<int> pending_;
  int activeIndex_ = -1;
  SceneId active_ = 0;
  SceneId nextId_ = 2;
  uint64_t loads_ = 0;
};

}  // namespace tr
