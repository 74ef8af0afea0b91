/*
 * Generates box, cylinder, plane and sphere meshes by computing corner points and passing faces to
 * addFace, which orients the corners, derives one normal and appends vertices and fan indices.
 * Callers therefore supply corners in ring order plus a rough outward direction. The cylinder's
 * caps are the exception: they write vertices and indices directly and choose the winding
 * themselves. Each generator ends with recomputeBounds, since appending faces leaves the bounds
 * untouched.
 */
#include "platform/gfx/mesh_builders.h"

#include <algorithm>
#include <array>
#include <glm/gtc/constants.hpp>

namespace tr {
namespace {

// Appends a planar convex polygon as a triangle fan with its own vertices.
// The winding is flipped when needed so the face looks toward `outward`.
template <size_t N>
void addFace(MeshData& mesh, std::array<glm::vec3, N> corners, std::array<glm::vec2, N> uvs,
             glm::vec3 outward) {
  // Newell's method: robust normal for any planar polygon.
  glm::vec3 normal(0.0f);
  // The sum points toward a viewer who sees the corners counter-clockwise, and its length is twice
  // the polygon's area.
  for (size_t i = 0; i < N; ++i) {
    const glm::vec3& a = corners[i];
    const glm::vec3& b = corners[(i + 1) % N];
    normal += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
  }
  // Reversing the uvs together with the corners keeps each texture coordinate on its own corner.
  if (glm::dot(normal, outward) < 0.0f) {
    std::reverse(corners.begin(), corners.end());
    std::reverse(uvs.begin(), uvs.end());
    normal = -normal;
  }
  const float len = glm::length(normal);
  // A face collapsed to no area has no direction of its own, so it borrows outward.
  normal = len > 1e-12f ? normal / len : glm::normalize(outward);
  // Must be read before the pushes, so the indices below start at this face's first vertex.
  const uint32_t base = static_cast<uint32_t>(mesh.positions.size());
  for (size_t i = 0; i < N; ++i) {
    mesh.positions.push_back(corners[i]);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uvs[i]);
  }
  // N = 4 gives (0, 1, 2) and (0, 2, 3), N = 3 just (0, 1, 2), each offset by base.
  for (uint32_t i = 1; i + 1 < N; ++i) {
    mesh.indices.push_back(base);
    mesh.indices.push_back(base + i);
    mesh.indices.push_back(base + i + 1);
  }
}

}  // namespace

MeshData makeBox(glm::vec3 size) {
  struct FaceAxes {
    glm::vec3 n, u, v;  // u x v == n; u points right, v up when seen from outside
  };
  static constexpr std::array<FaceAxes, 6> kFaces{{
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  }};
  const glm::vec3 half = size * 0.5f;
  MeshData mesh;
  for (const FaceAxes& f : kFaces) {
    // Signs of +-1 reach a cube's corners, which half then scales per axis. For size (2, 4, 6),
    // corner(-1, -1) of the +X face is (1, -1, 1) * (1, 2, 3) = (1, -2, 3).
    auto corner = [&](float su, float sv) { return (f.n + su * f.u + sv * f.v) * half; };
    addFace<4>(mesh, {corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)},
               {glm::vec2(0, 1), glm::vec2(1, 1), glm::vec2(1, 0), glm::vec2(0, 0)}, f.n);
  }
  recomputeBounds(mesh);
  return mesh;
}

MeshData makeCylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  const float h = height * 0.5f;
  auto rim = [&](int i, float y) {
    // The modulo makes the closing point reuse angle 0 exactly, so rounding cannot open a gap at
    // the seam.
    const float a = glm::two_pi<float>() * static_cast<float>(i % segments) / static_cast<float>(segments);
    return glm::vec3(radius * std::sin(a), y, radius * std::cos(a));
  };
  MeshData mesh;
  for (int i = 0; i < segments; ++i) {
    const float u0 = static_cast<float>(i) / static_cast<float>(segments);
    // Not wrapped like the angle: the last side must end at u = 1 rather than run back to 0.
    const float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
    // The middle of the side's chord, seen from the axis, points outward.
    const glm::vec3 mid = (rim(i, 0.0f) + rim(i + 1, 0.0f)) * 0.5f;
    addFace<4>(mesh, {rim(i, -h), rim(i + 1, -h), rim(i + 1, h), rim(i, h)},
               {glm::vec2(u0, 1), glm::vec2(u1, 1), glm::vec2(u1, 0), glm::vec2(u0, 0)}, mid);
  }
  // Caps: a fan per cap; all its vertices share the cap normal, so sharing
  // them keeps the faceted look.
  for (int cap = 0; cap < 2; ++cap) {
    const float y = cap == 0 ? h : -h;
    const glm::vec3 normal(0.0f, cap == 0 ? 1.0f : -1.0f, 0.0f);
    const uint32_t base = static_cast<uint32_t>(mesh.positions.size());
    mesh.positions.push_back(glm::vec3(0.0f, y, 0.0f));
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(glm::vec2(0.5f));
    for (int i = 0; i < segments; ++i) {
      const glm::vec3 p = rim(i, y);
      mesh.positions.push_back(p);
      mesh.normals.push_back(normal);
      // Fits the rim to a circle filling the texture: x = -radius gives u = 0, x = radius gives u
      // = 1. A zero radius takes the centre, avoiding a division by zero.
      mesh.uvs.push_back(radius != 0.0f ? glm::vec2(0.5f) + glm::vec2(p.x, p.z) / (2.0f * radius)
                                        : glm::vec2(0.5f));
    }
    for (int i = 0; i < segments; ++i) {
      // Rim vertices follow the centre vertex, and the modulo closes the fan: with 8 segments, i =
      // 7 joins base + 8 to base + 1.
      const uint32_t a = base + 1 + static_cast<uint32_t>(i);
      const uint32_t b = base + 1 + static_cast<uint32_t>((i + 1) % segments);
      // Going round with rising angle is counter-clockwise seen from +Y.
      mesh.indices.push_back(base);
      mesh.indices.push_back(cap == 0 ? a : b);
      mesh.indices.push_back(cap == 0 ? b : a);
    }
  }
  recomputeBounds(mesh);
  return mesh;
}

MeshData makePlane(glm::vec2 size, int subdivX, int subdivZ) {
  subdivX = std::max(subdivX, 1);
  subdivZ = std::max(subdivZ, 1);
  MeshData mesh;
  // Widened before multiplying, so large subdivisions do not overflow int.
  const size_t cells = static_cast<size_t>(subdivX) * static_cast<size_t>(subdivZ);
  mesh.positions.reserve(cells * 6);
  mesh.normals.reserve(cells * 6);
  mesh.uvs.reserve(cells * 6);
  mesh.indices.reserve(cells * 6);
  auto point = [&](int ix, int iz) {
    const glm::vec2 uv(static_cast<float>(ix) / static_cast<float>(subdivX),
                       static_cast<float>(iz) / static_cast<float>(subdivZ));
    return std::make_pair(glm::vec3((uv.x - 0.5f) * size.x, 0.0f, (uv.y - 0.5f) * size.y), uv);
  };
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  for (int iz = 0; iz < subdivZ; ++iz) {
    for (int ix = 0; ix < subdivX; ++ix) {
      auto [p00, t00] = point(ix, iz);
      auto [p10, t10] = point(ix + 1, iz);
      auto [p11, t11] = point(ix + 1, iz + 1);
      auto [p01, t01] = point(ix, iz + 1);
      // Both triangles use the p00-p11 diagonal, so together they cover the cell exactly.
      addFace<3>(mesh, {p00, p01, p11}, {t00, t01, t11}, up);
      addFace<3>(mesh, {p00, p11, p10}, {t00, t11, t10}, up);
    }
  }
  recomputeBounds(mesh);
  return mesh;
}

MeshData makeSphere(float radius, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings, 2);
  auto point = [&](int seg, int ring) {
    const float theta = glm::two_pi<float>() * static_cast<float>(seg % segments) / static_cast<float>(segments);
    const float phi = glm::pi<float>() * static_cast<float>(ring) / static_cast<float>(rings);
    return radius * glm::vec3(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
  };
  // Leaves seg unwrapped, unlike point, so the last column ends at u = 1.
  auto uv = [&](int seg, int ring) {
    return glm::vec2(static_cast<float>(seg) / static_cast<float>(segments),
                     static_cast<float>(ring) / static_cast<float>(rings));
  };
  MeshData mesh;
  for (int ring = 0; ring < rings; ++ring) {
    for (int seg = 0; seg < segments; ++seg) {
      const glm::vec3 a = point(seg, ring), b = point(seg + 1, ring);
      const glm::vec3 c = point(seg + 1, ring + 1), d = point(seg, ring + 1);
      // The sphere is centred on the origin, so the sum of a face's corners points away from its
      // centre.
      const glm::vec3 outward = a + b + c + d;
      // At the top pole a and b coincide, at the bottom one c and d do, so those rings drop the
      // duplicate corner. With 8 segments and 4 rings that makes 16 triangles and 16 quads.
      if (ring == 0) {
        addFace<3>(mesh, {a, d, c}, {uv(seg, ring), uv(seg, ring + 1), uv(seg + 1, ring + 1)}, outward);
      } else if (ring == rings - 1) {
        addFace<3>(mesh, {a, d, b}, {uv(seg, ring), uv(seg, ring + 1), uv(seg + 1, ring)}, outward);
      } else {
        addFace<4>(mesh, {a, d, c, b},
                   {uv(seg, ring), uv(seg, ring + 1), uv(seg + 1, ring + 1), uv(seg + 1, ring)}, outward);
      }
    }
  }
  recomputeBounds(mesh);
  return mesh;
}

}  // namespace tr
