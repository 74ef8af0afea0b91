/*
 * Swaps a renderer's shared materials for private instances when they are first asked for, with a
 * flag per slot so that later calls return the same instance.
 */
#include "platform/render/mesh_renderer.h"

namespace tr {
TR_REGISTER(MeshRenderer)

const std::shared_ptr<Material>& MeshRenderer::sharedMaterial() const {
  // Static, because the returned reference must outlive the call.
  static const std::shared_ptr<Material> none;
  return materials.empty() ? none : materials[0];
}

std::vector<Material*> MeshRenderer::materialInstances() {
  owned_.resize(materials.size(), false);
  std::vector<Material*> out;
  for (size_t i = 0; i < materials.size(); ++i) {
    if (!owned_[i]) {
      materials[i] = materials[i] ? materials[i]->clone() : std::make_shared<Material>();
      owned_[i] = true;
    }
    out.push_back(materials[i].get());
  }
  return out;
}

Material* MeshRenderer::material() {
  if (materials.empty()) {
    materials.push_back(std::make_shared<Material>());
    owned_.assign(1, true);
  }
  auto inst = materialInstances();
  return inst[0];
}

}  // namespace tr
