// Joins the flat cells of a grid mesh (a ground built from a subdivided
// plane) into long quads, so a ground whose rows are flat along z is drawn
// with a few hundred triangles instead of tens of thousands. What is drawn
// stays the same surface: a run of cells joins only when every corner lies
// on one plane, every normal is the same and the uvs follow one affine map,
// so positions, lighting, fog and texture coordinates interpolate to the
// same values. Every column is cut at the same rows (the union of all
// columns' breaks), so no joined edge has another quad's corner in its
// middle (no T-junction cracks).
#pragma once

#include "platform/gfx/mesh_data.h"

namespace tr {

// Fills `out` and returns true when the mesh is a grid of cells (every
// triangle one half of an x/z-aligned rectangle, two per rectangle) and
// joining saves at least a quarter of its triangles; otherwise false and
// `out` is left alone.
bool joinFlatCells(const MeshData& mesh, MeshData& out);

}  // namespace tr
