// Meshes that are one shape at different sizes (a crate 2x1x3 and a wall
// 4x2x0.5 are both a box) are filed together, so the renderer draws all of
// them in one instanced batch with one mesh's data, each fitted to its own
// size by its instance's model matrix. Two meshes share a shape when, each
// measured in its own bounding box (centre 0, half-size 1 on every axis),
// their positions, normals, uvs and triangles match; normals are compared
// as the fitting scale bends them, so lighting stays the same. Big meshes
// (more than kMaxVertices) are left alone: one of them is a batch already.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/gfx/gfx_handles.h"
#include "platform/gfx/mesh_data.h"

namespace tr {

class MeshShapes {
 public:
  static constexpr size_t kMaxVertices = 1024;

  // Files `mesh` (its data as uploaded, normals filled in) under its shape,
  // taking it out of the one it was in first.
  void file(MeshHandle mesh, const MeshData& data);
  void remove(MeshHandle mesh);
  // The mesh whose data draws `mesh` (itself when it shares no shape) and
  // the transform, in `mesh`'s own space, that fits that data to it.
  MeshHandle drawnAs(MeshHandle mesh, glm::mat4* fit) const;
  size_t shapeCount() const { return shapes_.size(); }

 private:
  struct Member {
    uint32_t shape = 0;
    glm::vec3 center{0.0f}, scale{1.0f};  // position = center + scale * unit position
  };
  struct Shape {
    uint64_t hash = 0;
    std::vector<glm::vec3> positions, normals;  // in the unit box
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;
    std::vector<MeshHandle> members;  // the first one's data draws them all
  };

  std::unordered_map<MeshHandle, Member> members_;
  std::unordered_map<uint32_t, Shape> shapes_;
  std::unordered_multimap<uint64_t, uint32_t> byHash_;
  uint32_t next_ = 1;
};

}  // namespace tr
