/*
 * Checks triangle-mesh shapes on their own and as bodies in a world. The cache is asked repeatedly
 * for meshes to see when it returns the same shape, when it builds another and how many it keeps.
 * The other tests put flat grids or a small cube into a world and observe them through resting
 * heights, contact events and line casts, covering scale, the convex hull used for moving bodies
 * and the refusal to make a triangle mesh dynamic.
 */
#include <gtest/gtest.h>

#include "physics/physics_scene.h"
#include "platform/core/log.h"
#include "platform/physics/shape_cache.h"

namespace tr::test {
namespace {

// A flat grid of n x n cells over [-size/2, size/2]^2 at y = 0.
ShapeDesc planeMesh(int n, float size) {
  ShapeDesc s;
  s.kind = ShapeKind::Mesh;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i)
      s.meshVertices.push_back(glm::vec3(-size / 2 + size * i / n, 0.0f, -size / 2 + size * j / n));
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // Rows hold n + 1 vertices: with n = 2, the cell i = 1, j = 1 has a = 4, b = 5, c = 7, d =
      // 8. The order a, c, b makes the triangles face up (+y).
      uint32_t a = j * (n + 1) + i, b = a + 1, c = a + (n + 1), d = c + 1;
      s.meshIndices.insert(s.meshIndices.end(), {a, c, b, b, c, d});
    }
  return s;
}

TEST(MeshShapeCache, TheSameDataSharesOneShapeAndFewUnusedOnesAreKept) {
  ShapeCache cache;
  std::string error;
  ShapeDesc grid = planeMesh(8, 20.0f);
  // Holding this pointer to the end of the test is what keeps the shape in use while others come
  // and go.
  auto a = cache.mesh(grid.meshVertices, grid.meshIndices, glm::vec3(1), false, error);
  ASSERT_TRUE(a) << error;
  EXPECT_EQ(cache.mesh(grid.meshVertices, grid.meshIndices, glm::vec3(1), false, error), a);
  EXPECT_NE(cache.mesh(grid.meshVertices, grid.meshIndices, glm::vec3(2), false, error), a) << "scale";
  EXPECT_NE(cache.mesh(grid.meshVertices, grid.meshIndices, glm::vec3(1), true, error), a) << "hull";
  ShapeDesc moved = grid;
  moved.meshVertices[3].y = 0.5f;
  EXPECT_NE(cache.mesh(moved.meshVertices, moved.meshIndices, glm::vec3(1), false, error), a) << "data";

  // Broken data is refused, not cached.
  ShapeDesc broken = grid;
  broken.meshIndices.back() = 9999;
  EXPECT_FALSE(cache.mesh(broken.meshVertices, broken.meshIndices, glm::vec3(1), false, error));
  EXPECT_NE(error.find("out of range"), std::string::npos) << error;

  // Many unused meshes later, the one still in use is there and the count is bounded.
  for (int n = 1; n <= 20; ++n) {
    // Each size gives different vertices and so a new cache entry, and the returned pointer is
    // dropped at once, leaving that entry unused.
    ShapeDesc g = planeMesh(2, float(n));
    ASSERT_TRUE(cache.mesh(g.meshVertices, g.meshIndices, glm::vec3(1), false, error));
  }
  // The extra one is the grid shape still held by a.
  EXPECT_LE(cache.meshCount(), ShapeCache::kUnusedMeshesKept + 1);
  EXPECT_EQ(cache.mesh(grid.meshVertices, grid.meshIndices, glm::vec3(1), false, error), a);
}

TEST(MeshShape, SphereRestsOnATrianglePlane) {
  PhysicsWorld w;
  BodyDesc ground;
  ground.shapes.push_back(planeMesh(4, 20.0f));
  ground.user = 1;
  BodyId plane = w.addBody(ground);
  ASSERT_NE(plane, 0u);
  // The cells are 5 m wide, and this spot lies off their edges and diagonals, so the ball lands on
  // the inside of one triangle.
  BodyId s = addSphere(w, glm::vec3(1.3f, 3.0f, -2.1f), 0.5f, 1.0f, 2);
  int begins = 0;
  for (int i = 0; i < 300; ++i) {
    w.step(kDt);
    for (const ContactEvent& e : w.events())
      if (e.kind == ContactEvent::ContactBegin && e.self == s && e.other == plane) ++begins;
  }
  glm::vec3 p = position(w, s);
  EXPECT_NEAR(p.y, 0.5f, 0.02f);
  EXPECT_NEAR(p.x, 1.3f, 0.01f);
  EXPECT_NEAR(p.z, -2.1f, 0.01f);
  EXPECT_EQ(begins, 1);
  // x = -5, z = 5 is a grid vertex, so the ray goes through a point where several triangles meet.
  auto hit = w.lineCast(glm::vec3(-5, 2, 5), glm::vec3(-5, -2, 5));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, plane);
  EXPECT_NEAR(hit->distance, 2.0f, 1e-3f);
}

TEST(MeshShape, ScaleStretchesTheMesh) {
  PhysicsWorld w;
  BodyDesc ground;
  ground.shapes.push_back(planeMesh(2, 2.0f));
  // The mesh reaches 1 m from its centre, so 10 m once scaled: a ray at x = 9 hits and one at x =
  // 11 misses.
  ground.shapes[0].scale = glm::vec3(10.0f, 1.0f, 10.0f);
  w.addBody(ground);
  EXPECT_TRUE(w.lineCast(glm::vec3(9, 1, 9), glm::vec3(9, -1, 9)));
  EXPECT_FALSE(w.lineCast(glm::vec3(11, 1, 9), glm::vec3(11, -1, 9)));
}

TEST(MeshShape, DynamicMeshBodyCollidesAsItsHull) {
  PhysicsWorld w;
  addBox(w, glm::vec3(0, -0.25f, 0), glm::vec3(10, 0.25f, 10));
  ShapeDesc cube;
  cube.kind = ShapeKind::Mesh;
  // The bits of i pick the signs of x, y and z: i = 5 is the corner (0.5, -0.5, 0.5).
  for (int i = 0; i < 8; ++i)
    cube.meshVertices.push_back(glm::vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f));
  cube.meshIndices = {0, 1, 2, 1, 3, 2};  // faces do not matter for a hull
  BodyDesc d;
  d.shapes.push_back(cube);
  d.mass = 3.0f;
  d.position = glm::vec3(0, 3, 0);
  BodyId b = w.addBody(d);
  ASSERT_NE(b, 0u);
  steps(w, 200);
  // The floor's top is at y = 0, so a cube of half size 0.5 comes to rest with its centre at 0.5.
  EXPECT_NEAR(position(w, b).y, 0.5f, 0.06f);
}

TEST(MeshShape, TriangleMeshBodyCannotBeMadeDynamic) {
  PhysicsWorld w;
  BodyDesc ground;
  ground.shapes.push_back(planeMesh(2, 10.0f));
  ground.position = glm::vec3(0, 1, 0);
  BodyId plane = w.addBody(ground);
  // Has to exist before setMass, whose warning it is meant to record.
  LogCapture log;
  w.setMass(plane, 10.0f);
  EXPECT_TRUE(log.contains("triangle-mesh body cannot be dynamic", LogLevel::Warning));
  steps(w, 20);
  // Compared exactly: a body that stayed static has not moved at all, while a falling one would
  // have left y = 1.
  EXPECT_EQ(position(w, plane), glm::vec3(0, 1, 0));
}

}  // namespace
}  // namespace tr::test
