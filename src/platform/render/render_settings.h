// Scene-wide look: the sky material (a gradient), ambient light and fog. A
// scene file sets them under "settings" ({"sky": "sky_city", "fog": ...});
// code can switch the sky at run time. A sky may bring a ground look with
// it: colours for the shared ground and foliage materials and its own fog
// distances, in force while it is the scene's sky.
#pragma once
#include <memory>
#include <string>

#include "platform/core/field_traits.h"
#include "platform/core/math.h"
#include "platform/render/material.h"

namespace tr {

class SkyMaterial {
 public:
  std::string name;
  Color top{0.25f, 0.45f, 0.85f, 1}, horizon{0.75f, 0.85f, 0.95f, 1}, bottom{0.45f, 0.45f, 0.45f, 1};
  Color fogColor{0.75f, 0.85f, 0.95f, 1};
  Color ambient{0.45f, 0.45f, 0.5f, 1};
  Vec3 sunDirection{-0.4f, -1, 0.3f};
  // skies.json "ground": {"ground": "#d8b878", "tree_leaf": ...}: the shared
  // materials this sky recolours (material name -> colour).
  Material::Recolouring groundTints;
  // skies.json "fogStart" / "fogEnd"; without them the scene's own fog stays.
  bool hasFog = false;
  float fogStart = 0, fogEnd = 0;
  // Skies of assets/skies.json by name.
  static std::shared_ptr<SkyMaterial> named(const std::string& name, std::string* error = nullptr);
};

template <>
struct FieldTraits<std::shared_ptr<SkyMaterial>> {
  static bool load(const nlohmann::json& j, std::shared_ptr<SkyMaterial>& v, LoadContext& ctx);
  static void copy(std::shared_ptr<SkyMaterial>& d, const std::shared_ptr<SkyMaterial>& s, CopyContext&) { d = s; }
  static nlohmann::json dump(const std::shared_ptr<SkyMaterial>& v) { return v ? nlohmann::json(v->name) : nullptr; }
};

class RenderSettings {
 public:
  static std::shared_ptr<SkyMaterial> skybox();
  // Makes `sky` the scene's sky (null: no change). Its ground look replaces
  // the previous sky's: the materials that sky recoloured get their colours
  // back first; its fog distances, or else the scene's own fog, apply.
  static void setSkybox(std::shared_ptr<SkyMaterial> sky);
  static float fogStart();
  static float fogEnd();
  // The scene's own fog (a sky with fog distances of its own set later
  // overrides it while it is the sky).
  static void setFog(float start, float end);
  // Applies a scene file's "settings" object.
  static void applySceneSettings(const nlohmann::json& settings);
};

}  // namespace tr
