// Noise-shaped ground: when it first runs, gives every vertex of its
// object's mesh a height from two-dimensional Perlin noise (0..1 in the
// object's space) and adds a mesh collider built from the new mesh, so
// cars drive on the shape they see.
//
// Noise coordinates per vertex: ((vertex x + object's world x) / detailscale,
// (object's world z / detailscale) × heightscale). The height follows the
// first coordinate, so the ground runs in ridges across x; vertex x and z
// are kept. The mesh is copied first: a mesh shared with other objects (a
// template's, a built-in shape) is never changed. The copy holds positions
// and triangles; normals and uvs only when the engine draws
// (Mesh::renderDataWanted()), as a headless run never does. The last shaped mesh is
// kept and shared when the same ground is shaped again (the scene loaded
// once more), so a reload costs no noise and no new collision tree; the
// engines of one process given the same ParsedDocuments share the shaped
// heights by their inputs (the source mesh's data, the origin and scales).
#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class Mesh;

class Generteterrain : public Component {
 public:
  TR_COMPONENT(Generteterrain)

  int32_t heightscale = 5;
  float detailscale = 5.0f;

  // Needs a MeshRenderer with a mesh on the object; without one it logs an
  // error and changes nothing.
  void start() override;

  static void reflect(TypeBuilder<Generteterrain>& t) {
    t.field("heightscale", &Generteterrain::heightscale).field("detailscale", &Generteterrain::detailscale);
  }

 private:
  std::shared_ptr<Mesh> shaped(const std::shared_ptr<Mesh>& source) const;
};

}  // namespace tr
