// Mirrored items (negative scale, or a view that flips handedness) are
// batched apart and marked, so culling keeps their outside.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/gfx/draw_batcher.h"

namespace tr {
namespace {

// Builds small scenes by hand and runs DrawBatcher on them without a GL context, then reads the
// winding flag of the resulting batches. The parameterised test crosses a mirrored view with a
// mirrored model, and the last test mixes both kinds of item for one mesh.
struct MirrorCase {
  const char* name;
  bool mirroredView;
  float modelScaleX;
  bool frontClockwise;
};
void PrintTo(const MirrorCase& c, std::ostream* os) { *os << c.name; }

class MirroredBatch : public ::testing::TestWithParam<MirrorCase> {};

TEST_P(MirroredBatch, WindingFollowsTheSignOfViewAndModel) {
  const MirrorCase& c = GetParam();
  SceneDraw scene;
  scene.cameraPos = glm::vec3(0, 0, 5);
  scene.view = glm::lookAt(scene.cameraPos, glm::vec3(0), glm::vec3(0, 1, 0));
  if (c.mirroredView) {
    // As the engine's cameras build it: into the camera's space (looking
    // along +z from z = -5), then z mirrored for GL.
    scene.cameraPos = glm::vec3(0, 0, -5);
    // The world origin moves to z = 5 and is then flipped to z = -5, which is in front of a GL
    // camera. The flip makes the view's determinant negative.
    scene.view = glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::translate(glm::mat4(1), glm::vec3(0, 0, 5));
  }
  scene.proj = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
  DrawItem item;
  item.mesh = 1;
  item.model = glm::scale(glm::mat4(1), glm::vec3(c.modelScaleX, 1, 1));
  scene.items.push_back(item);
  // The callback hands out a pointer to this local, so it has to outlive the build call.
  const BoundingSphere sphere{glm::vec3(0), 1.0f};
  DrawBatcher b;
  b.build(scene, [&](MeshHandle) { return &sphere; });
  // Stops the test before batches()[0] is read from an empty list.
  ASSERT_EQ(b.batches().size(), 1u);
  EXPECT_EQ(b.batches()[0].frontClockwise, c.frontClockwise);
}

// The flag is set when exactly one of view and model mirrors: signs of -1 and 1 give clockwise
// fronts, while -1 and -1 multiply back to 1.
INSTANTIATE_TEST_SUITE_P(Cases, MirroredBatch,
                         ::testing::Values(MirrorCase{"Plain", false, 1, false}, MirrorCase{"NegativeScale", false, -1, true},
                                           MirrorCase{"MirroredView", true, 1, true},
                                           MirrorCase{"BothCancel", true, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MirroredBatchSplit, SameMeshMirroredOrNotGoesInTwoBatches) {
  SceneDraw scene;
  scene.cameraPos = glm::vec3(0, 0, 5);
  scene.view = glm::lookAt(scene.cameraPos, glm::vec3(0), glm::vec3(0, 1, 0));
  scene.proj = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f);
  // The mirrored item sits between two plain ones, so merging only neighbours would give three
  // batches instead of two.
  for (float sx : {1.0f, -1.0f, 1.0f}) {
    DrawItem item;
    item.mesh = 1;
    item.model = glm::scale(glm::mat4(1), glm::vec3(sx, 1, 1));
    scene.items.push_back(item);
  }
  const BoundingSphere sphere{glm::vec3(0), 1.0f};
  DrawBatcher b;
  b.build(scene, [&](MeshHandle) { return &sphere; });
  ASSERT_EQ(b.batches().size(), 2u);
  // Which batch comes first is left open: the counts must add up to 3 and the flags must differ.
  EXPECT_EQ(b.batches()[0].instanceCount + b.batches()[1].instanceCount, 3u);
  EXPECT_NE(b.batches()[0].frontClockwise, b.batches()[1].frontClockwise);
}

}  // namespace
}  // namespace tr
