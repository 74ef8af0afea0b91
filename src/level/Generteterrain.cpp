#include "level/Generteterrain.h"

#include <bit>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/core/engine_local.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace tr {
TR_REGISTER(Generteterrain)

namespace {

struct ShapedGround {
  Mesh source;  // what was shaped (vertices, uvs, triangles)
  Vec3 origin{0};
  int32_t heightscale = 0;
  float detailscale = 0;
  std::shared_ptr<Mesh> result;
};

bool sameData(const Mesh& a, const Mesh& b) {
  return a.vertices == b.vertices && a.indices == b.indices && a.uvs == b.uvs;
}

}  // namespace

std::shared_ptr<Mesh> Generteterrain::shaped(const Mesh& source) const {
  // one ground per level scene; the last one is enough
  ShapedGround& last = engineLocal<ShapedGround>();
  const Vec3 origin = transform().position();
  if (last.result && last.origin == origin && last.heightscale == heightscale && last.detailscale == detailscale &&
      sameData(last.source, source))
    return last.result;

  auto mesh = std::make_shared<Mesh>(source);
  mesh->gpuHandle = 0;  // its own upload, not the original's
  mesh->gpuVersion = 0;
  // The height varies with x alone, and a grid's vertices share few x
  // values: each distinct one is sampled once.
  const float row = origin.z / detailscale * float(heightscale);
  std::unordered_map<uint32_t, float> heightAt;  // by the bits of x
  for (Vec3& v : mesh->vertices) {
    auto [at, fresh] = heightAt.try_emplace(std::bit_cast<uint32_t>(v.x), 0.f);
    if (fresh) at->second = perlinNoise((v.x + origin.x) / detailscale, row);
    v.y = at->second;
  }
  mesh->recalculateBounds();
  mesh->recalculateNormals();
  mesh->changed();

  last.source.vertices = source.vertices;
  last.source.indices = source.indices;
  last.source.uvs = source.uvs;
  last.origin = origin;
  last.heightscale = heightscale;
  last.detailscale = detailscale;
  last.result = mesh;
  return mesh;
}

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

  std::shared_ptr<Mesh> mesh = shaped(*renderer->mesh);
  renderer->mesh = mesh;

  auto* collider = gameObject().addComponent<MeshCollider>();
  collider->setMesh(mesh);
}

}  // namespace tr
