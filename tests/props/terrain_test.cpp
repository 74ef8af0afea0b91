// Noise-shaped ground: heights, the copied mesh and its collider.
#include <gtest/gtest.h>

#include <algorithm>

#include "level/Generteterrain.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

// Checks how noise reshapes a ground plane and what then happens to its mesh, bounds, normals and
// collider. ground() only sets the object up; the shaping happens in the next frame, which swaps
// the renderer's mesh for a shaped one. Tests therefore run a frame before they read the result
// through mesh(), and keep their own pointer to the source when they need to compare. Comparing
// mesh pointers tells a shared mesh from a separate one.
class TerrainTest : public ::testing::Test {
 protected:
  // The position is part of the noise input, so it has to be set before the first frame runs.
  GameObject& ground(Vec3 at, std::shared_ptr<Mesh> mesh) {
    GameObject* o = t.engine->createObject("Ground");
    o->transform().setPosition(at);
    o->addComponent<MeshRenderer>()->mesh = std::move(mesh);
    o->addComponent<Generteterrain>();
    return *o;
  }
  // Follows the renderer pointer unchecked, so it suits only objects that have a MeshRenderer; the
  // test with a bare object does not call it.
  std::shared_ptr<Mesh> mesh(GameObject& o) { return o.getComponent<MeshRenderer>()->mesh; }
  TestEngine t;
};

TEST_F(TerrainTest, EveryVertexGetsANoiseHeightBetweenZeroAndOne) {
  auto original = Mesh::plane({40, 30}, 40, 30);
  GameObject& g = ground({13.5f, -2, 7.25f}, original);
  t.frames(1);
  auto m = mesh(g);
  ASSERT_EQ(m->vertices.size(), original->vertices.size());
  // Starting at the opposite ends of the allowed range lets the first vertex set both values.
  float lo = 1, hi = 0;
  // Only the vertex's x enters the sample, not its z, so vertices with equal x share a height. At
  // x = 0 the sample is (13.5 / 5, 7.25 / 5 × 5) = (2.7, 7.25).
  for (size_t i = 0; i < m->vertices.size(); ++i) {
    const Vec3 v = m->vertices[i];
    ASSERT_GE(v.y, 0.f) << i;
    ASSERT_LE(v.y, 1.f) << i;
    // (x + world x) / detailscale, (world z / detailscale) × heightscale
    ASSERT_FLOAT_EQ(v.y, perlinNoise((v.x + 13.5f) / 5.f, 7.25f / 5.f * 5.f)) << i;
    ASSERT_FLOAT_EQ(v.x, original->vertices[i].x) << i;
    ASSERT_FLOAT_EQ(v.z, original->vertices[i].z) << "the ground keeps its extent";
    lo = std::min(lo, v.y);
    hi = std::max(hi, v.y);
  }
  EXPECT_GT(hi - lo, 0.1f) << "the ground is shaped, not flat";
}

TEST_F(TerrainTest, ScalesChangeTheSampling) {
  GameObject* o = t.engine->createObject("Ground");
  o->transform().setPosition({3, 0, 2});
  o->addComponent<MeshRenderer>()->mesh = Mesh::plane({10, 10}, 5, 5);
  // Both scales are set while the object is inactive, because the shaping is done once, on the
  // first run.
  o->setActive(false);
  auto* gen = o->addComponent<Generteterrain>();
  gen->heightscale = 2;
  gen->detailscale = 8;
  o->setActive(true);
  t.frames(1);
  // At x = 0 this samples (3 / 8, 2 / 8 × 2) = (0.375, 0.5); with both scales left at 5 it would
  // be (0.6, 2).
  for (const Vec3& v : mesh(*o)->vertices) ASSERT_FLOAT_EQ(v.y, perlinNoise((v.x + 3) / 8.f, 2 / 8.f * 2));
}

TEST_F(TerrainTest, BoundsAndNormalsFollowTheNewShape) {
  // Has to come before the plane is made, so that source and copy both carry normals and uvs. The
  // next test shows that they are left out otherwise.
  Mesh::wantRenderData();  // as a renderer opening on this engine does
  GameObject& g = ground({0, 0, 1}, Mesh::plane({20, 20}, 20, 20));
  t.frames(1);
  auto m = mesh(g);
  float lo = 1, hi = 0;
  for (const Vec3& v : m->vertices) {
    lo = std::min(lo, v.y);
    hi = std::max(hi, v.y);
  }
  // The bounds are the extremes of these very vertices; bounds left over from the flat plane would
  // be 0 at both ends.
  EXPECT_FLOAT_EQ(m->boundsMin.y, lo);
  EXPECT_FLOAT_EQ(m->boundsMax.y, hi);
  bool tilted = false;
  for (const Vec3& n : m->normals) {
    EXPECT_NEAR(glm::length(n), 1, 1e-4f);
    EXPECT_GT(n.y, 0) << "the ground still faces up";
    // 0.999 is the cosine of about 2.6 degrees, so at least one normal must lean further than that
    // from straight up.
    if (n.y < 0.999f) tilted = true;
  }
  EXPECT_TRUE(tilted);
  // The loop above passes without a single check when there are no normals, so the count matters
  // too.
  EXPECT_EQ(m->normals.size(), m->vertices.size());
  EXPECT_EQ(m->uvs.size(), m->vertices.size()) << "the source's uvs are kept for drawing";
}

TEST_F(TerrainTest, WhereNothingDrawsTheGroundKeepsNeitherNormalsNorUvs) {
  // A scene file's fine plane (4,800 vertices) shaped on an engine without a renderer.
  const json plane = {{"shape", "plane"}, {"size", {40, 30}}, {"subdiv", {40, 20}}};
  json ground = {{"name", "Ground"},
                 {"components",
                  {{{"type", "MeshRenderer"}, {"mesh", plane}}, {{"type", "Generteterrain"}}}}};
  // The same plane without the generator, as a control for what loading alone leaves in a mesh.
  json flat = {{"name", "Flat"}, {"components", {{{"type", "MeshRenderer"}, {"mesh", plane}}}}};
  t.writeScene("S", {{"objects", {ground, flat}}});
  t.setScenes({"S"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  t.frames(1);
  auto shaped = mesh(*t.world().find("Ground"));
  auto source = mesh(*t.world().find("Flat"));
  ASSERT_NE(shaped, source);
  // Each of the 40 × 20 cells is two triangles with six vertices of its own.
  EXPECT_EQ(shaped->vertices.size(), 40u * 20u * 6u);
  // No vertex is shared between triangles, so there is exactly one index per vertex.
  EXPECT_EQ(shaped->indices.size(), shaped->vertices.size());
  EXPECT_TRUE(shaped->normals.empty() && shaped->uvs.empty());
  EXPECT_EQ(source->vertices.size(), shaped->vertices.size());
  EXPECT_TRUE(source->normals.empty() && source->uvs.empty()) << "the flat plane loaded for it neither";
  EXPECT_GT(shaped->boundsMax.y, shaped->boundsMin.y);
  EXPECT_EQ(t.world().find("Ground")->getComponent<MeshCollider>()->sharedMesh, shaped);
}

TEST_F(TerrainTest, AddsAMeshColliderOnTheNewMesh) {
  GameObject& g = ground({0, 0, 0}, Mesh::plane({10, 10}, 4, 4));
  EXPECT_EQ(g.getComponent<MeshCollider>(), nullptr) << "nothing before it first runs";
  t.frames(1);
  auto* collider = g.getComponent<MeshCollider>();
  ASSERT_NE(collider, nullptr);
  EXPECT_EQ(collider->sharedMesh, mesh(g));
  EXPECT_TRUE(collider->shapeDirty) << "the backend builds the shape from the new vertices";
  t.frames(5);
  EXPECT_EQ(g.getComponents<MeshCollider>().size(), 1u) << "reshaped once";
}

TEST_F(TerrainTest, SharedMeshIsCopiedNotChanged) {
  auto shared = Mesh::builtin("plane");
  // A copy of the values: a second pointer to the mesh would show an unwanted change on both sides
  // of the comparison.
  const std::vector<Vec3> before = shared->vertices;
  GameObject& a = ground({0, 0, 0}, shared);
  GameObject& b = ground({50, 0, 20}, shared);
  t.frames(1);
  EXPECT_EQ(shared->vertices, before);
  EXPECT_NE(mesh(a), shared);
  EXPECT_NE(mesh(a), mesh(b));
  // A copy that kept the source's handle would point at the source's upload; 0 means it has none
  // of its own yet.
  EXPECT_EQ(mesh(a)->gpuHandle, 0u);
}

TEST_F(TerrainTest, TheSameGroundShapedAgainSharesTheShapedMesh) {
  // As when the level scene loads again: a fresh copy of the same plane at the same place.
  GameObject& first = ground({-130, -1.7f, 110}, Mesh::plane({24, 30}, 12, 15));
  // The first ground must be shaped before the others run, so that there is a result to share.
  t.frames(1);
  // This plane is a new Mesh object with equal content, so the match cannot rest on the pointer.
  GameObject& again = ground({-130, -1.7f, 110}, Mesh::plane({24, 30}, 12, 15));
  // 10 further along x moves the sample by 10 / 5 = 2.
  GameObject& moved = ground({-120, -1.7f, 110}, Mesh::plane({24, 30}, 12, 15));
  t.frames(1);
  EXPECT_EQ(mesh(again), mesh(first));
  EXPECT_EQ(again.getComponent<MeshCollider>()->sharedMesh, mesh(first));
  EXPECT_NE(mesh(moved), mesh(first)) << "another place samples other noise";
  // Same place as the moved ground but 6 columns where that has 12, so only the mesh differs.
  GameObject& other = ground({-120, -1.7f, 110}, Mesh::plane({24, 30}, 6, 15));
  t.frames(1);
  EXPECT_NE(mesh(other), mesh(moved)) << "another mesh is shaped on its own";
  EXPECT_EQ(mesh(other)->vertices.size(), 6u * 15u * 6u);
}

TEST_F(TerrainTest, FromASceneFilePlane) {
  json ground = {{"name", "Ground"},
                 {"position", {0, -1, 0}},
                 {"components",
                  {{{"type", "MeshRenderer"}, {"mesh", {{"shape", "plane"}, {"size", {30, 30}}, {"subdiv", {15, 15}}}}},
                   {{"type", "Generteterrain"}, {"heightscale", 5}, {"detailscale", 5.0}}}}};
  t.writeScene("S", {{"objects", {ground}}});
  t.setScenes({"S"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  t.frames(1);
  GameObject* g = t.world().find("Ground");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(mesh(*g)->vertices.size(), 15u * 15u * 6u);
  ASSERT_NE(g->getComponent<MeshCollider>(), nullptr);
}

TEST_F(TerrainTest, WithoutAMeshItLogsAndAddsNothing) {
  // Opened before the frame, since the messages come when the components first run.
  LogCapture log;
  GameObject* o = t.engine->createObject("Bare");
  o->addComponent<Generteterrain>();
  GameObject* p = t.engine->createObject("EmptyRenderer");
  p->addComponent<MeshRenderer>();
  p->addComponent<Generteterrain>();
  t.frames(1);
  EXPECT_EQ(o->getComponent<MeshCollider>(), nullptr);
  EXPECT_EQ(p->getComponent<MeshCollider>(), nullptr);
  // One message for the object without a renderer and one for the renderer without a mesh.
  EXPECT_EQ(log.count("needs a MeshRenderer with a mesh; the ground keeps its shape"), 2);
}

TEST_F(TerrainTest, ZeroDetailScaleKeepsTheShape) {
  GameObject* o = t.engine->createObject("Ground");
  o->addComponent<MeshRenderer>()->mesh = Mesh::plane({10, 10}, 2, 2);
  o->setActive(false);
  // The sample position is divided by detailscale, so 0 would give infinite or undefined
  // coordinates.
  o->addComponent<Generteterrain>()->detailscale = 0;
  o->setActive(true);
  LogCapture log;
  t.frames(1);
  // The plane starts flat at height 0, so unchanged vertices are all exactly 0.
  for (const Vec3& v : mesh(*o)->vertices) EXPECT_EQ(v.y, 0.f);
  EXPECT_TRUE(log.contains("detailscale is 0", LogLevel::Error));
}

}  // namespace
}  // namespace tr::test
