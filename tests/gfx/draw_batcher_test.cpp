// DrawBatcher without a GL context: frustum culling by bounding sphere,
// grouping of repeated meshes, and the order of see-through items.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "platform/gfx/draw_batcher.h"

namespace tr {
namespace {

class DrawBatcherTest : public ::testing::Test {
 protected:
  // The camera sits at the origin looking down -Z, so visible items have negative z, between 0.1
  // and 100 away. At depth d the view reaches d * tan(30°) to each side, about 5.77 at depth 10.
  // Half the diagonal of a unit box is sqrt(3) / 2, rounded up to 0.87. Meshes 1 and 2 share a
  // sphere, so they differ only by handle.
  void SetUp() override {
    scene_.cameraPos = glm::vec3(0, 0, 0);
    scene_.view = glm::lookAt(scene_.cameraPos, glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
    scene_.proj = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
    spheres_[1] = {glm::vec3(0), 0.87f};  // unit box
    spheres_[2] = {glm::vec3(0), 0.87f};
    spheres_[3] = {glm::vec3(0, 0, 5), 1.0f};  // mesh whose geometry sits off its origin
  }
  void add(MeshHandle mesh, glm::vec3 at, float alpha = 1.0f, TextureHandle texture = 0, float scale = 1.0f) {
    DrawItem item;
    item.mesh = mesh;
    // The scale applies before the translation, so `at` stays the item's position whatever the
    // scale.
    item.model = glm::scale(glm::translate(glm::mat4(1.0f), at), glm::vec3(scale));
    item.color = glm::vec4(1, 1, 1, alpha);
    item.texture = texture;
    scene_.items.push_back(item);
  }
  void build() {
    // A null result tells the batcher that the mesh is unknown. The pointers stay valid through
    // the build because the map isn't changed meanwhile.
    batcher_.build(scene_, [this](MeshHandle m) -> const BoundingSphere* {
      auto it = spheres_.find(m);
      return it == spheres_.end() ? nullptr : &it->second;
    });
  }
  // Positions of the emitted instances, in order.
  std::vector<float> zs() const {
    std::vector<float> out;
    // Column 3 of the matrix is the translation. The ordering tests give each item its own z, so
    // this list identifies the items.
    for (const InstanceData& d : batcher_.instances()) out.push_back(d.model[3].z);
    return out;
  }

  SceneDraw scene_;
  std::map<MeshHandle, BoundingSphere> spheres_;
  DrawBatcher batcher_;
};

struct CullCase {
  const char* name;
  glm::vec3 position;
  float scale;
  bool visible;
};
void PrintTo(const CullCase& c, std::ostream* os) { *os << c.name; }

// Adds the parameter to the plain fixture, so that DrawBatcherTest itself can still serve TEST_F.
class CullTest : public DrawBatcherTest, public ::testing::WithParamInterface<CullCase> {};

TEST_P(CullTest, KeepsOnlyItemsTouchingTheFrustum) {
  add(1, GetParam().position, 1.0f, 0, GetParam().scale);
  build();
  EXPECT_EQ(batcher_.instances().size(), GetParam().visible ? 1u : 0u);
  EXPECT_EQ(batcher_.culled(), GetParam().visible ? 0u : 1u);
}

// The large item at x = -8 has its centre 8 * cos(30°) - 10 * sin(30°), about 1.93, outside the
// left plane; its radius of 4 * 0.87 = 3.48 reaches back in, where 0.87 would not. The straddling
// item's centre is 0.6 behind the near plane, less than its radius of 0.87.
INSTANTIATE_TEST_SUITE_P(
    Positions, CullTest,
    ::testing::Values(CullCase{"InFront", {0, 0, -10}, 1, true}, CullCase{"Behind", {0, 0, 10}, 1, false},
                      CullCase{"FarLeft", {-50, 0, -10}, 1, false}, CullCase{"Above", {0, 40, -10}, 1, false},
                      CullCase{"BeyondFarPlane", {0, 0, -150}, 1, false},
                      CullCase{"JustOutsideEdgeButLargeEnough", {-8, 0, -10}, 4, true},
                      CullCase{"StraddlingTheCamera", {0, 0, 0.5f}, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawBatcherTest, UsesTheMeshSphereCentreNotTheItemOrigin) {
  add(3, glm::vec3(0, 0, -10));  // geometry at z = -5: visible
  add(3, glm::vec3(0, 0, 10));   // geometry at z = 15: behind
  build();
  EXPECT_EQ(batcher_.instances().size(), 1u);
  EXPECT_EQ(batcher_.culled(), 1u);
}

// Opaque items are grouped by mesh, then texture, and sorted nearest first only within a group.
// Mesh 1 untextured takes instances 0 and 1, mesh 1 with texture 7 takes instance 2, so mesh 2
// starts at 3 although its items are the nearest of all.
TEST_F(DrawBatcherTest, GroupsOpaqueItemsByMeshAndTextureFrontToBack) {
  add(1, {0, 0, -20});
  add(2, {0, 0, -5});
  add(1, {0, 0, -10});
  add(1, {0, 0, -15}, 1.0f, 7);
  add(2, {0, 0, -3});
  build();
  ASSERT_EQ(batcher_.batches().size(), 3u);
  const auto& b = batcher_.batches();
  EXPECT_EQ(b[0].mesh, 1u);
  EXPECT_EQ(b[0].texture, 0u);
  EXPECT_EQ(b[0].instanceCount, 2u);
  EXPECT_EQ(b[1].mesh, 1u);
  EXPECT_EQ(b[1].texture, 7u);
  EXPECT_EQ(b[2].mesh, 2u);
  EXPECT_EQ(b[2].firstInstance, 3u);
  EXPECT_EQ(zs(), (std::vector<float>{-10, -20, -15, -3, -5}));
  for (const DrawBatch& batch : b) EXPECT_FALSE(batch.blended);
}

// Blending needs farther surfaces drawn first, so depth outranks grouping here. Mesh 1 gets two
// blended batches, at -20 and -5, because mesh 2 lies between them; only neighbours in depth order
// may merge.
TEST_F(DrawBatcherTest, SeeThroughItemsComeLastBackToFrontMergingNeighbours) {
  add(1, {0, 0, -5}, 0.5f);
  add(1, {0, 0, -30});
  add(2, {0, 0, -10}, 0.5f);
  add(2, {0, 0, -12}, 0.5f);
  add(1, {0, 0, -20}, 0.5f);
  build();
  const auto& b = batcher_.batches();
  ASSERT_EQ(b.size(), 4u);
  EXPECT_FALSE(b[0].blended);
  EXPECT_TRUE(b[1].blended);
  EXPECT_EQ(b[1].mesh, 1u);  // z = -20
  EXPECT_EQ(b[2].mesh, 2u);  // z = -12 and -10 merged
  EXPECT_EQ(b[2].instanceCount, 2u);
  EXPECT_EQ(b[3].mesh, 1u);  // z = -5
  EXPECT_EQ(zs(), (std::vector<float>{-30, -20, -12, -10, -5}));
}

// Handles 99 and 0 have no sphere, so they can't be tested against the frustum and are counted
// apart from culled items.
TEST_F(DrawBatcherTest, UnknownMeshesAreSkippedNotCulled) {
  add(99, {0, 0, -5});
  add(0, {0, 0, -5});
  add(1, {0, 0, -5});
  build();
  EXPECT_EQ(batcher_.skipped(), 2u);
  EXPECT_EQ(batcher_.culled(), 0u);
  EXPECT_EQ(batcher_.instances().size(), 1u);
}

TEST_F(DrawBatcherTest, NormalMatrixUndoesNonUniformScale) {
  DrawItem item;
  item.mesh = 1;
  item.model = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -5)), glm::vec3(4, 1, 1));
  scene_.items.push_back(item);
  DrawItem flat = item;
  // A scale of 0 along Y makes the matrix impossible to invert, and a plain inverse would divide
  // by zero. The normals must still come out without NaN.
  flat.model = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -5)), glm::vec3(1, 0, 1));
  scene_.items.push_back(flat);
  build();
  ASSERT_EQ(batcher_.instances().size(), 2u);
  const InstanceData& d = batcher_.instances()[0];
  const glm::mat3 n(d.normal0, d.normal1, d.normal2);
  // Stretching along X flattens slanted faces, so their normals lean away from X.
  const glm::vec3 slanted = glm::normalize(n * glm::normalize(glm::vec3(1, 1, 0)));
  // The inverse transpose of scale (4, 1, 1) is (1/4, 1, 1), so the direction (1, 1, 0) turns into
  // (0.25, 1, 0), and x is about 0.243 once normalised.
  EXPECT_NEAR(slanted.x, 0.25f / glm::length(glm::vec2(0.25f, 1.0f)), 1e-5f);
  const InstanceData& z = batcher_.instances()[1];
  for (float v : {z.normal0.x, z.normal0.y, z.normal1.y, z.normal2.z}) EXPECT_FALSE(std::isnan(v));
}

TEST(Frustum, SphereTransformGrowsWithLargestScale) {
  // The centre goes through the whole matrix: (1, 0, 0) scales to (3, 0, 0) and moves to (3, 2,
  // 0). The radius takes the largest axis scale, 3, so the sphere still encloses the stretched
  // shape.
  const BoundingSphere s = transformSphere({glm::vec3(1, 0, 0), 1.0f},
                                           glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0, 2, 0)),
                                                      glm::vec3(3, 1, 0.5f)));
  EXPECT_EQ(s.center, glm::vec3(3, 2, 0));
  EXPECT_FLOAT_EQ(s.radius, 3.0f);
  // The radius is half the box's diagonal: sqrt(1 + 4 + 4) = 3.
  const BoundingSphere box = sphereAroundBox(glm::vec3(-1, -2, -2), glm::vec3(1, 2, 2));
  EXPECT_EQ(box.center, glm::vec3(0));
  EXPECT_FLOAT_EQ(box.radius, 3.0f);
}

}  // namespace
}  // namespace tr
