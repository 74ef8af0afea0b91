// Generators for the low-poly primitives the game is built from. All are
// centred on the origin, faceted (each face owns its vertices and carries its
// face normal), counter-clockwise from outside, with bounds filled in.
#pragma once
#include "platform/gfx/mesh_data.h"

namespace tr {

// Axis-aligned box with full edge lengths `size`: 24 vertices, 36 indices.
// Each face maps the whole texture, upright when seen from outside.
MeshData makeBox(glm::vec3 size);

// Cylinder along Y from -height/2 to +height/2 with `segments` flat sides
// (at least 3) and flat caps.
MeshData makeCylinder(float radius, float height, int segments);

// Flat XZ plane facing +Y, `size` = (x extent, z extent), split into
// subdivX x subdivZ cells (each at least 1) of two triangles. Every triangle
// owns its three vertices (6 per cell), so moving vertices (heights from
// noise) and calling recomputeFlatNormals keeps the faceted look. UV (0,0) is
// at the -X,-Z corner and (1,1) at +X,+Z.
MeshData makePlane(glm::vec2 size, int subdivX, int subdivZ);

// Faceted UV sphere: `segments` around (at least 3), `rings` from pole to pole
// (at least 2); triangles at the poles, quads elsewhere.
MeshData makeSphere(float radius, int segments, int rings);

}  // namespace tr
