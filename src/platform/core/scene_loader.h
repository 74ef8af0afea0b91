// Builds scene objects from scene and prefab files (JSON):
//
//   { "name": "garage", "settings": {...},
//     "objects": [ { "name": "Car", "tag": "Player", "active": true,
//                    "position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1],
//                    "components": [ { "type": "Rotate", "speed": 30 } ],
//                    "children": [ ... ] },
//                  { "prefab": "Coin", "name": "Coin1", "position": [...] } ] }
//
// A prefab file holds one "object". References are "@path/from/top" for an
// object and "@path#Type" for a component; they resolve after the whole file
// is built. A broken file is rejected as a whole: nothing of it stays, and
// every problem is reported with the file, the object path and the field.
#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/asset_source.h"
#include "platform/core/game_object.h"

namespace tr {

class SceneLoader {
 public:
  // Builds the objects of `list` (an array of object entries) as dormant
  // roots in `scene`. On failure returns false, destroys what it built and
  // fills `errors`.
  static bool build(const nlohmann::json& list, const std::string& file, SceneId scene,
                    std::vector<GameObject*>& roots, std::vector<std::string>& errors);
  // The same for one object entry, read in place (no list is copied around it).
  static bool buildOne(const nlohmann::json& object, const std::string& file, SceneId scene,
                       std::vector<GameObject*>& roots, std::vector<std::string>& errors);

  // Reads and parses a JSON file; false with a message naming the file and,
  // where it can, the object and field (numbers out of range, nesting past
  // kMaxAssetJsonDepth, a FIFO or device in place of the file, a file past
  // kMaxAssetBytes included; see bounded_read.h).
  static bool readJson(const std::string& path, nlohmann::json& out, std::string& error);
  // The same for the asset `rel` of `assets` (messages name assets.nameOf(rel)).
  static bool readJson(const AssetSource& assets, const std::string& rel, nlohmann::json& out, std::string& error);

  // Checks the parts of a scene document besides its objects ("name",
  // "settings"); false with the problems in `errors`.
  static bool checkSceneDocument(const nlohmann::json& doc, const std::string& file, std::vector<std::string>& errors);

  // Objects nested deeper than this (children, and prefabs inside prefabs)
  // are refused: the loader and the copy both recurse per level.
  static constexpr int kMaxObjectDepth = 64;
  static constexpr int kMaxPrefabDepth = 16;
};

// Copies an object with all children and components. References that point
// inside the copied tree point to the copies; others stay. The copy wakes
// (its creation moments run) once it is complete, unless `dormant`.
GameObject* copyObject(GameObject& src, ObjectRef parent, SceneId scene, bool dormant = false);
// Copies a scene's roots (a template of the scene, built once) as dormant
// roots of `scene`, as building the scene's file would make them: references
// between the roots point to the copies, and components are made in the
// order the template's were.
std::vector<GameObject*> copyScene(const std::vector<GameObject*>& roots, SceneId scene);

}  // namespace tr
