// Prefabs: object templates kept outside every scene. A template is read
// from assets/prefabs/<name>.json (or made by a registered generator for
// names with its prefix) the first time it is used. Templates from files
// are kept for the run; generated ones can be made again, so only the few
// used last are kept (a long run through hundreds of generated levels keeps
// neither their memory nor their objects). Templates never run: they are
// copied into scenes.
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
#include "platform/core/parsed_documents.h"

namespace tr {

class PrefabLibrary {
 public:
  // Prefab files are parsed through `documents` (its own store when null),
  // so engines given one store share each file's parse.
  // Prefab files are `prefabDir`/NAME.json in `assets`, which must outlive this.
  PrefabLibrary(const AssetSource& assets, std::string prefabDir, std::shared_ptr<ParsedDocuments> documents = nullptr);
  ~PrefabLibrary();
  static PrefabLibrary* current();  // the current engine's (null when none)

  // A generator returns the prefab document ({"object": {...}}) for a name,
  // or nothing when it does not know the name.
  using Generator = std::function<std::optional<nlohmann::json>(std::string_view name)>;
  void addGenerator(std::string prefix, Generator g);
  // The same for a generator that hands out documents it keeps (null when
  // it does not know the name), so nothing is copied.
  using SharedGenerator = std::function<std::shared_ptr<const nlohmann::json>(std::string_view name)>;
  void addSharedGenerator(std::string prefix, SharedGenerator g);
  bool hasGenerator(std::string_view prefix) const;

  // The template, loading it on first use; null with *error set when it
  // cannot be loaded. A broken prefab is read and logged once: later uses in
  // the run get the same error without reading or logging it again.
  GameObject* get(std::string_view name, std::string* error = nullptr);
  // A copy of the template in a scene, under `parent` when given.
  GameObject* instantiate(std::string_view name, ObjectRef parent, SceneId scene);
  bool isLoaded(std::string_view name) const { return templates_.count(std::string(name)) > 0; }
  size_t loadedCount() const { return templates_.size(); }
  // Adds a template built from a document (tests, generated content).
  GameObject* addFromJson(const std::string& name, const nlohmann::json& doc, std::string* error);

  // Generated templates kept at most; older ones go at the end of the frame.
  static constexpr size_t kGeneratedKept = 4;

 private:
  const AssetSource* assets_;
  std::string dir_;
  std::shared_ptr<ParsedDocuments> documents_;
  std::vector<std::pair<std::string, SharedGenerator>> generators_;
  std::map<std::string, ObjectRef, std::less<>> templates_;
  std::vector<std::string> loading_;  // guards against a prefab that contains itself
  std::map<std::string, std::string, std::less<>> failed_;  // broken prefabs and why
  std::vector<std::string> generated_;  // generated templates, least recently used first
  void usedGenerated(const std::string& name);
  GameObject* load(const std::string& name, std::string* error);
};

}  // namespace tr
