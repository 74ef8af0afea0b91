// Splits a large triangle mesh into pieces laid out on an x/z grid, so each
// piece is culled on its own and only the visible part of a big ground is
// drawn, and gives each piece a coarser copy for far views when the mesh is
// a regular height grid (generated ground).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/gfx/mesh_data.h"

namespace tr {

struct MeshChunk {
  MeshData near;
  MeshData far;  // empty when the piece has no coarser copy
};

// Meshes of at most `maxTriangles` triangles stay whole (one chunk, no far
// copy). Larger ones are cut by the x/z centre of each triangle into pieces
// of about that many triangles; every triangle lands in exactly one piece.
std::vector<MeshChunk> splitMesh(const MeshData& mesh, uint32_t maxTriangles);

}  // namespace tr
