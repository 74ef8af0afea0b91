// GPU copies of meshes: one vertex array per mesh (interleaved position,
// normal, uv; 32-bit indices) plus the bounds used for culling, and which
// meshes are one shape at different sizes (mesh_shapes.h).
#pragma once
#include <cstdint>
#include <unordered_map>

#include "platform/gfx/frustum.h"
#include "platform/gfx/gfx_handles.h"
#include "platform/gfx/gl_api.h"
#include "platform/gfx/mesh_data.h"
#include "platform/gfx/mesh_shapes.h"

namespace tr {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
  BoundingSphere sphere;
};

// Vertex attribute locations shared with the scene shaders.
enum MeshAttribute : GLuint { kAttrPosition = 0, kAttrNormal = 1, kAttrUv = 2 };

class MeshStore {
 public:
  explicit MeshStore(const GlApi& gl) : gl_(gl) {}
  ~MeshStore();
  MeshStore(const MeshStore&) = delete;
  MeshStore& operator=(const MeshStore&) = delete;

  // Logs and returns 0 for data that cannot be drawn. Missing normals are
  // computed flat; missing uvs are zero. Culling uses the data's
  // boundsMin/boundsMax when they enclose every position, otherwise the box
  // measured from the positions (so stale bounds never cull wrongly).
  MeshHandle create(const MeshData& data);
  bool update(MeshHandle handle, const MeshData& data);
  void destroy(MeshHandle handle);
  const GpuMesh* find(MeshHandle handle) const;
  size_t size() const { return meshes_.size(); }
  const MeshShapes& shapes() const { return shapes_; }

 private:
  void upload(MeshHandle handle, GpuMesh& mesh, const MeshData& data);

  const GlApi& gl_;
  std::unordered_map<MeshHandle, GpuMesh> meshes_;
  MeshShapes shapes_;
  MeshHandle next_ = 1;
};

}  // namespace tr
