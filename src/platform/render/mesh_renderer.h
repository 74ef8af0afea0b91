// Draws a mesh with one or more materials at its object's transform.
#pragma once
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/render/material.h"
#include "platform/mesh/mesh.h"

namespace tr {

class MeshRenderer : public Component, public MeshSource {
 public:
  TR_COMPONENT(MeshRenderer)
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Mesh> sourceMesh() const override { return mesh; }
  std::vector<std::shared_ptr<Material>> materials;  // shared, as the scene set them
  bool castShadows = false;

  // The first material as an instance of this renderer's own (copied from the
  // shared one on first use, like every call of materialInstances).
  Material* material();
  // Every material as this renderer's own instance; later draws use them.
  std::vector<Material*> materialInstances();
  const std::shared_ptr<Material>& sharedMaterial() const;

  static void reflect(TypeBuilder<MeshRenderer>& t) {
    t.field("mesh", &MeshRenderer::mesh).field("materials", &MeshRenderer::materials);
  }

 private:
  std::vector<bool> owned_;  // which entries are instances of this renderer
};

}  // namespace tr
