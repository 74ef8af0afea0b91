#include "level/Generteterrain.h"

#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace tr {
TR_REGISTER(Generteterrain)

void Generteterrain::start() {
  auto* renderer = gameObject().getComponent<MeshRenderer>();
  if (!renderer || !renderer->mesh) {
    logError("needs a MeshRenderer with a mesh; the ground keeps its shape");
    return;
  }
  if (detailscale == 0) {
    logError("detailscale is 0; the ground keeps its shape");
    return;
  }

  auto mesh = std::make_shared<Mesh>(*renderer->mesh);
  mesh->gpuHandle = 0;  // its own upload, not the original's
  mesh->gpuVersion = 0;
  const Vec3 origin = transform().position();
  const float row = origin.z / detailscale * float(heightscale);
  for (Vec3& v : mesh->vertices) v.y = perlinNoise((v.x + origin.x) / detailscale, row);
  mesh->recalculateBounds();
  mesh->recalculateNormals();
  mesh->changed();
  renderer->mesh = mesh;

  auto* collider = gameObject().addComponent<MeshCollider>();
  collider->setMesh(mesh);
}

}  // namespace tr
