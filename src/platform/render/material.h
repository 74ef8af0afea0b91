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
};

template <>
struct FieldTraits<std::shared_ptr<Material>> {
  static bool load(const nlohmann::json& j, std::shared_ptr<Material>& v, LoadContext& ctx);
  static void copy(std::shared_ptr<Material>& d, const std::shared_ptr<Material>& s, CopyContext&) { d = s; }
  static nlohmann::json dump(const std::shared_ptr<Material>& v) { return v ? nlohmann::json(v->name) : nullptr; }
};

}  // namespace tr
