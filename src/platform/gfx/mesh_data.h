// CPU-side triangle meshes: what the generators produce, what game code edits
// (ground reshaped by noise) and what GfxDevice uploads. Meshes are indexed
// triangle lists, counter-clockwise when seen from outside. For the faceted
// look every face owns its vertices, so a normal is the face's normal.
#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace tr {

struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;  // same count as positions, or empty (filled in on upload)
  std::vector<glm::vec2> uvs;      // same count as positions, or empty (all zero)
  std::vector<uint32_t> indices;   // three per triangle
  glm::vec3 boundsMin{0.0f};
  glm::vec3 boundsMax{0.0f};
};

// Gives each vertex the normal of the triangle(s) using it. A vertex shared by
// triangles facing different ways gets their area-weighted average, so for a
// crisp faceted look keep vertices unshared (as the generators do). Vertices
// used by no triangle, or only by degenerate ones, get +Y.
void recomputeFlatNormals(MeshData& mesh);

// Sets boundsMin/boundsMax to the box around all positions (zero when empty).
void recomputeBounds(MeshData& mesh);

// Appends src to dst with positions moved by transform and normals by its
// inverse transpose; used to build one mesh (a car, a tree) out of several
// generated parts. Missing normals/uvs on either side are filled in first and
// dst's bounds are recomputed.
void appendMesh(MeshData& dst, const MeshData& src, const glm::mat4& transform);

// Empty string when the mesh can be drawn; otherwise what is wrong with it
// (mismatched array sizes, an index past the end, a partial triangle).
const char* meshDataProblem(const MeshData& mesh);

}  // namespace tr
