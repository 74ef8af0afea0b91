// GfxDevice resource handling: handles that read empty once destroyed, bad
// input refused with a log line, and unknown handles in draw lists logged
// once and skipped.
#include <gtest/gtest.h>

#include "gfx_fixture.h"
#include "platform/core/log.h"
#include "platform/gfx/mesh_builders.h"

namespace tr::test {
namespace {

using DeviceResourcesTest = GfxFixture;

// Handle 0 means "none". Each replacement is created right after its predecessor is destroyed, the
// moment when a reused number would show up, so a stale handle can't come to mean a newer
// resource.
TEST_P(DeviceResourcesTest, DestroyedHandlesReadEmptyAndAreNotReused) {
  const MeshHandle mesh = device_->createMesh(makeBox(glm::vec3(1)));
  ASSERT_NE(mesh, 0u);
  device_->destroyMesh(mesh);
  EXPECT_FALSE(device_->meshBounds(mesh, nullptr, nullptr));
  const MeshHandle next = device_->createMesh(makeBox(glm::vec3(1)));
  EXPECT_NE(next, mesh);

  // The colour texture belongs to its target: destroying the target must also empty the texture
  // handle taken from it earlier, and sizes of dead handles read as (0, 0).
  const TargetHandle target = device_->createTarget(16, 16, true);
  const TextureHandle color = device_->targetTexture(target);
  ASSERT_NE(color, 0u);
  EXPECT_EQ(device_->textureSize(color), glm::ivec2(16, 16));
  device_->destroyTarget(target);
  EXPECT_EQ(device_->targetTexture(target), 0u);
  EXPECT_EQ(device_->textureSize(color), glm::ivec2(0, 0));
  EXPECT_EQ(device_->targetSize(target), glm::ivec2(0, 0));

  const uint8_t px[4] = {1, 2, 3, 4};
  const TextureHandle texture = device_->createTexture(1, 1, px, true);
  device_->destroyTexture(texture);
  EXPECT_EQ(device_->textureSize(texture), glm::ivec2(0, 0));
  EXPECT_NE(device_->createTexture(1, 1, px, true), texture);
}

// The refusal must leave the texture usable, so its size is read again after the attempt; losing
// it would leave the target without its colour image.
TEST_P(DeviceResourcesTest, TargetTextureCannotBeDestroyedDirectly) {
  LogCapture log;
  const TargetHandle target = device_->createTarget(8, 8, false);
  const TextureHandle color = device_->targetTexture(target);
  device_->destroyTexture(color);
  EXPECT_TRUE(log.contains("destroy the target instead", LogLevel::Warning));
  EXPECT_EQ(device_->textureSize(color), glm::ivec2(8, 8));
}

TEST_P(DeviceResourcesTest, BadMeshDataIsRefusedWithALogLine) {
  LogCapture log;
  MeshData broken = makeBox(glm::vec3(1));
  // One index is enough to spoil the mesh: a box has far fewer than 1000 vertices, so 999 points
  // past the end.
  broken.indices.back() = 999;
  EXPECT_EQ(device_->createMesh(broken), 0u);
  EXPECT_TRUE(log.contains("index past the last vertex", LogLevel::Error));

  const MeshHandle mesh = device_->createMesh(makeBox(glm::vec3(1)));
  // An update with bad data fails without replacing the mesh, whereas the next call fails on its
  // handle, as its data is good. The two are told apart by their log lines.
  EXPECT_FALSE(device_->updateMesh(mesh, broken));
  EXPECT_TRUE(log.contains("kept as it was", LogLevel::Error));
  EXPECT_FALSE(device_->updateMesh(mesh + 100, makeBox(glm::vec3(1))));
  EXPECT_TRUE(log.contains("unknown mesh", LogLevel::Warning));
}

TEST_P(DeviceResourcesTest, MeshWithoutNormalsOrUvsGetsFlatNormals) {
  MeshData data = makeBox(glm::vec3(1.5f));
  data.normals.clear();
  data.uvs.clear();
  const MeshHandle mesh = device_->createMesh(data);
  ASSERT_NE(mesh, 0u);
  SceneDraw scene = basicScene();
  DrawItem item;
  item.mesh = mesh;
  item.color = glm::vec4(1.0f, 0.2f, 0.2f, 1.0f);
  scene.items.push_back(item);
  device_->renderScene(scene, 0, glm::ivec4(0));
  // The front face looks straight at the light, so it gets 0.6 light plus 0.2 ambient, the factor
  // 0.8. The red channel is then 1.0 * 0.8 * 255 = 204 and the others about 41. Missing or wrong
  // normals would change the light's share.
  EXPECT_TRUE(colorNear(at(read(), kSize / 2, kSize / 2), glm::vec3(1.0f, 0.2f, 0.2f) * 0.8f));
}

struct BadTextureCase {
  const char* name;
  int width, height;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the name instead of the
// struct's raw bytes.
void PrintTo(const BadTextureCase& c, std::ostream* os) { *os << c.name; }

class BadTextureSize : public EachContextAndCase<GfxFixtureOn, BadTextureCase> {};

// Creation of colour textures, alpha textures and targets must each refuse the size by returning
// 0.
TEST_P(BadTextureSize, IsRefused) {
  LogCapture log;
  EXPECT_EQ(device_->createTexture(param().width, param().height, nullptr, true), 0u);
  EXPECT_EQ(device_->createAlphaTexture(param().width, param().height, nullptr), 0u);
  EXPECT_EQ(device_->createTarget(param().width, param().height, true), 0u);
  EXPECT_TRUE(log.contains("cannot create", LogLevel::Error));
}

// `Combine` runs every size on every context flavour. "Huge" is 1 << 20 = 1048576 texels wide.
INSTANTIATE_TEST_SUITE_P(Sizes, BadTextureSize,
                         ::testing::Combine(glFlavors(), ::testing::Values(BadTextureCase{"Zero", 0, 0}, BadTextureCase{"NegativeWidth", -4, 4},
                                           BadTextureCase{"Huge", 1 << 20, 4})),
                         [](const auto& info) { return caseOnContextName(info); });

TEST_P(DeviceResourcesTest, TextureUpdatesMustFit) {
  LogCapture log;
  std::vector<uint8_t> pixels(4 * 4 * 4, 255);
  const TextureHandle texture = device_->createTexture(4, 4, pixels.data(), false);
  // The rectangle may touch the edge but not cross it: 2 + 2 = 4 fits the width of 4, while 3 + 2
  // = 5 in the next call does not.
  EXPECT_TRUE(device_->updateTexture(texture, 2, 2, 2, 2, pixels.data()));
  EXPECT_FALSE(device_->updateTexture(texture, 3, 0, 2, 2, pixels.data()));
  EXPECT_TRUE(log.contains("does not fit", LogLevel::Error));
  // Here the rectangle fits, so the null pixel pointer alone causes the refusal; in the call after
  // it, only the handle is wrong.
  EXPECT_FALSE(device_->updateTexture(texture, 0, 0, 1, 1, nullptr));
  EXPECT_FALSE(device_->updateTexture(texture + 50, 0, 0, 1, 1, pixels.data()));
}

TEST_P(DeviceResourcesTest, AlphaTextureUpdateChangesCoverage) {
  const uint8_t empty[4] = {0, 0, 0, 0};
  const TextureHandle atlas = device_->createAlphaTexture(2, 2, empty);
  const uint8_t glyph[1] = {255};
  ASSERT_TRUE(device_->updateTexture(atlas, 1, 0, 1, 1, glyph));  // top-right texel
  const TargetHandle target = device_->createTarget(8, 8, false);
  // An opaque black background makes coverage readable as brightness: 0 leaves black, 255 gives
  // the quad's white.
  device_->clear(target, glm::vec4(0, 0, 0, 1));
  UiDraw ui;
  UiQuad q;
  q.corners[0] = {0, 0};
  q.corners[1] = {8, 0};
  q.corners[2] = {8, 8};
  q.corners[3] = {0, 8};
  q.texture = atlas;
  q.alphaTexture = true;
  ui.quads.push_back(q);
  device_->renderUi(ui, target, 8, 8);
  const auto pixels = read(target);
  // The 2x2 atlas is stretched over 8x8 pixels, 4x4 for each texel. Pixel (7, 0) falls in the
  // updated top-right texel and (0, 7) in the bottom-left one, which is still 0. A flipped row
  // order would swap the result.
  EXPECT_TRUE(colorNear(at(pixels, 7, 0), glm::vec3(1), 1));
  EXPECT_TRUE(colorNear(at(pixels, 0, 7), glm::vec3(0), 1));
}

TEST_P(DeviceResourcesTest, ReadPixelsRefusesRectanglesOutsideTheTarget) {
  LogCapture log;
  // The vector starts with ten entries to show that a refused read empties it, so a caller can't
  // mistake old contents for pixels.
  std::vector<uint8_t> pixels(10, 1);
  // This one crosses the right edge: 256 - 2 + 4 = 258.
  EXPECT_FALSE(device_->readPixels(0, kSize - 2, 0, 4, 4, pixels));
  EXPECT_TRUE(pixels.empty());
  EXPECT_TRUE(log.contains("outside", LogLevel::Error));
  EXPECT_FALSE(device_->readPixels(0, -1, 0, 4, 4, pixels));
  EXPECT_FALSE(device_->readPixels(12345, 0, 0, 1, 1, pixels));
  EXPECT_TRUE(log.contains("unknown render target", LogLevel::Warning));
}

TEST_P(DeviceResourcesTest, UnknownHandlesInDrawListsAreSkippedAndLoggedOnce) {
  LogCapture log;
  const MeshHandle mesh = device_->createMesh(makeBox(glm::vec3(1.5f)));
  SceneDraw scene = basicScene();
  DrawItem gone;
  gone.mesh = mesh + 77;
  DrawItem textured;
  textured.mesh = mesh;
  textured.texture = 4242;  // unknown: drawn untextured
  textured.color = glm::vec4(1.0f, 0.2f, 0.2f, 1.0f);
  scene.items = {gone, textured};
  // The same list is drawn three times. The stats still read 1 and 1 because `beginFrame` restarts
  // them, while each log line must appear once over all three frames, or a bad handle would flood
  // the log.
  for (int frame = 0; frame < 3; ++frame) {
    device_->beginFrame(kSize, kSize);
    device_->renderScene(scene, 0, glm::ivec4(0));
  }
  EXPECT_EQ(device_->stats().itemsSkipped, 1u);
  EXPECT_EQ(device_->stats().itemsDrawn, 1u);
  EXPECT_EQ(log.count("draw item with unknown mesh " + std::to_string(mesh + 77) + " skipped"), 1);
  EXPECT_EQ(log.count("unknown texture 4242; drawn untextured"), 1);
  EXPECT_TRUE(colorNear(at(read(), kSize / 2, kSize / 2), glm::vec3(1.0f, 0.2f, 0.2f) * 0.8f));
}

// This device never had `init` called, although the fixture's context exists. Creation returns 0
// and reads return false; for the calls without a result, getting past them is the check.
TEST_P(DeviceResourcesTest, UninitialisedDeviceDoesNothing) {
  GfxDevice idle;
  EXPECT_FALSE(idle.ready());
  EXPECT_EQ(idle.createMesh(makeBox(glm::vec3(1))), 0u);
  EXPECT_EQ(idle.createTexture(1, 1, nullptr, false), 0u);
  EXPECT_EQ(idle.createTarget(4, 4, true), 0u);
  std::vector<uint8_t> pixels;
  idle.beginFrame(4, 4);
  idle.renderScene(basicScene(), 0, glm::ivec4(0));
  EXPECT_FALSE(idle.readPixels(0, 0, 0, 1, 1, pixels));
}

TEST_P(DeviceResourcesTest, DescribeNamesTheContext) {
  EXPECT_NE(device_->describe().find("|"), std::string::npos);
  // Other tests sample the screen at `kSize / 2`, which is its centre only if the window got the
  // size it asked for.
  EXPECT_EQ(window_->width(), kSize);
  EXPECT_EQ(window_->height(), kSize);
  EXPECT_NE(window_->id(), 0u);
}

// A TEST_P suite runs only once it is instantiated; this runs the tests above once for each
// context flavour.
INSTANTIATE_TEST_SUITE_P(Contexts, DeviceResourcesTest, glFlavors(), glFlavorTestName);

}  // namespace
}  // namespace tr::test
