// A material: a name, a colour and an optional texture. Materials are
// shared: every renderer that names one in the scene uses the same object,
// so changing a shared material changes all of them at once. A renderer's
// own instances (MeshRenderer::materialInstances) are copies for that
// renderer alone. Scene files name materials of assets/materials/*.json
// ("mat:car_red" or just "car_red") or give one inline
// ({"name": "bodycolor", "color": "#ff2020"}).
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/field_traits.h"
#include "platform/core/math.h"

namespace tr {

class Texture;

class Material {
 public:
  std::string name;
  Color color{1, 1, 1, 1};
  std::shared_ptr<Texture> texture;
  bool unlit = false;  // ignores the light (signs, skies, effects)

  std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }
  // The shared material of that name from the library (null + logged error if none).
  static std::shared_ptr<Material> named(const std::string& name, std::string* error = nullptr);

  // A scene-wide recolouring of shared library materials (the sky's ground
  // and foliage look). First puts back the colours the previous recolouring
  // replaced, on every material still showing the colour it was given (one
  // that something else has repainted since keeps its paint), then gives
  // each named material its colour. An empty list only puts colours back.
  // The recolouring stays with the engine's library: a library read again
  // (another asset folder) gets it too. Returns the names the library does
  // not hold; those are left out.
  using Recolouring = std::vector<std::pair<std::string, Color>>;
  static std::vector<std::string> recolourShared(const Recolouring& colours);
};

template <>
struct FieldTraits<std::shared_ptr<Material>> {
  static bool load(const nlohmann::json& j, std::shared_ptr<Material>& v, LoadContext& ctx);
  static void copy(std::shared_ptr<Material>& d, const std::shared_ptr<Material>& s, CopyContext&) { d = s; }
  static nlohmann::json dump(const std::shared_ptr<Material>& v) { return v ? nlohmann::json(v->name) : nullptr; }
};

}  // namespace tr
