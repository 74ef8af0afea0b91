// Meshes that are one shape at different sizes share one instanced batch
// and draw the pixels they drew one by one; other shapes, and meshes whose
// normals or uvs differ, keep their own.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "gfx_fixture.h"
#include "platform/gfx/mesh_builders.h"
#include "platform/gfx/mesh_shapes.h"

namespace tr::test {
namespace {

MeshData moved(MeshData m, glm::vec3 by) {
  for (glm::vec3& p : m.positions) p += by;
  recomputeBounds(m);
  return m;
}

TEST(MeshShapes, OneShapeAtOtherSizesIsDrawnWithTheFirstMeshFittedToEach) {
  MeshShapes shapes;
  shapes.file(1, makeBox(glm::vec3(1)));
  shapes.file(2, moved(makeBox(glm::vec3(2, 1, 3)), glm::vec3(0, 0.5f, 0)));
  glm::mat4 fit(1.0f);
  ASSERT_EQ(shapes.drawnAs(2, &fit), 1u);
  const MeshData big = moved(makeBox(glm::vec3(2, 1, 3)), glm::vec3(0, 0.5f, 0));
  const MeshData unit = makeBox(glm::vec3(1));
  for (size_t i = 0; i < unit.positions.size(); ++i) {
    const glm::vec3 p = glm::vec3(fit * glm::vec4(unit.positions[i], 1.0f));
    EXPECT_NEAR(glm::distance(p, big.positions[i]), 0.0f, 1e-5f) << i;
  }
  EXPECT_EQ(shapes.drawnAs(1, &fit), 1u) << "the first draws itself";
  EXPECT_EQ(shapes.shapeCount(), 1u);

  shapes.remove(1);
  EXPECT_EQ(shapes.drawnAs(2, &fit), 2u) << "the next member draws itself once the first is gone";
  shapes.remove(2);
  EXPECT_EQ(shapes.shapeCount(), 0u);
}

TEST(MeshShapes, OtherShapesAndOtherSurfacesKeepTheirOwn) {
  MeshData otherUvs = makeBox(glm::vec3(2));
  for (glm::vec2& uv : otherUvs.uvs) uv *= 0.5f;
  MeshData otherNormals = makeBox(glm::vec3(2));
  otherNormals.normals[0] = glm::normalize(glm::vec3(1, 1, 0));
  const struct {
    const char* what;
    MeshData mesh;
    bool shares;
  } cases[] = {{"a box of another size", makeBox(glm::vec3(0.5f, 4, 2)), true},
               {"a cylinder", makeCylinder(0.5f, 1, 12), false},
               {"a box with other uvs", otherUvs, false},
               {"a box with a bent normal", otherNormals, false}};
  for (const auto& c : cases) {
    MeshShapes shapes;
    shapes.file(1, makeBox(glm::vec3(1)));
    shapes.file(2, c.mesh);
    glm::mat4 fit;
    EXPECT_EQ(shapes.drawnAs(2, &fit) == 1u, c.shares) << c.what;
  }
  MeshShapes shapes;  // wide and tall cylinders: their side normals bend with the fit
  shapes.file(1, makeCylinder(0.5f, 1, 12));
  shapes.file(2, makeCylinder(3, 0.2f, 12));
  glm::mat4 fit;
  EXPECT_EQ(shapes.drawnAs(2, &fit), 1u) << "a cylinder of another radius and height";
}

// A grid of boxes of many sizes in one material: one batch, and the same
// pixels as when each box is drawn on its own.
class ShapeBatchBase : public GfxFixtureOn {
 protected:
  void drawGrid(bool apart) {
    SceneDraw scene = basicScene();
    scene.cameraPos = glm::vec3(0, 6, 14);
    scene.view = glm::lookAt(scene.cameraPos, glm::vec3(0), glm::vec3(0, 1, 0));
    scene.lightDir = glm::vec3(-0.4f, -1, -0.3f);
    int n = 0;
    for (int x = -3; x <= 3; ++x)
      for (int z = -3; z <= 3; ++z, ++n) {
        MeshData box = makeBox(glm::vec3(0.4f + 0.1f * float((n * 7) % 5), 0.3f + 0.25f * float(n % 4),
                                         0.5f + 0.05f * float((n * 3) % 6)));
        // Drawn apart: a uv nudge per box makes every one a shape of its own
        // (nothing is textured, so the pixels cannot tell).
        if (apart)
          for (glm::vec2& uv : box.uvs) uv.x += 0.01f * float(n + 1);
        DrawItem item;
        item.mesh = device_->createMesh(box);
        item.model = glm::translate(glm::mat4(1.0f), glm::vec3(2.0f * float(x), 0, 2.0f * float(z)));
        item.color = glm::vec4(0.9f, 0.5f, 0.2f, 1);
        scene.items.push_back(item);
      }
    device_->beginFrame(kSize, kSize);
    device_->renderScene(scene, 0, glm::ivec4(0));
  }
};
using ShapeBatchTest = EachContext<ShapeBatchBase>;

TEST_P(ShapeBatchTest, BoxesOfManySizesDrawInOneBatchAsTheyDidOneByOne) {
  drawGrid(true);
  const std::vector<uint8_t> apart = read();
  EXPECT_EQ(device_->stats().drawCalls, 49u + 1u) << "49 boxes and the sky";
  drawGrid(false);
  const std::vector<uint8_t> together = read();
  EXPECT_EQ(device_->stats().drawCalls, 1u + 1u) << "one batch and the sky";
  EXPECT_EQ(device_->stats().itemsDrawn, 49u);
  int differing = 0, box = 0;
  for (size_t i = 0; i < apart.size(); i += 4) {
    int d = 0;
    for (size_t k = 0; k < 3; ++k) d = std::max(d, std::abs(int(apart[i + k]) - int(together[i + k])));
    differing += d > 2;
    box += apart[i] > apart[i + 2] + 40;  // orange, not the sky
  }
  EXPECT_GT(box, kSize * kSize / 10) << "the boxes fill a good part of the view";
  EXPECT_LE(differing, kSize * kSize / 2000) << "at most a few edge pixels";
}
INSTANTIATE_TEST_SUITE_P(Contexts, ShapeBatchTest, glFlavors(), glFlavorTestName);

}  // namespace
}  // namespace tr::test
