// The renderer's upload cache: uploads follow asset versions and die with
// their assets; bad assets are refused once, not every frame.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/font/font_atlas.h"
#include "platform/gfx/gfx_device.h"
#include "platform/render/camera.h"
#include "platform/render/gpu_resources.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_fonts.h"
#include "render_fixture.h"

namespace tr::test {
namespace {

// Checks the cache that turns meshes, textures, render targets and font atlases into device
// handles. Tests ask gpu() for a handle, edit the asset and ask again, then question device() to
// see what was really stored. Edited meshes and textures announce the edit with changed(), while a
// target only needs its new size. A handle of 0 means there is nothing to draw with, and refusals
// are counted in the log because they may appear only once.
int linesWith(const LogCapture& log, std::string_view text) {
  int n = 0;
  // Adds one per matching line, however often the text occurs in it.
  for (const LogLine& l : log.lines()) n += l.message.find(text) != std::string::npos;
  return n;
}

class GpuResourcesTest : public RenderFixtureOn {
 protected:
  GpuResources& gpu() { return renderer->resources(); }
  GfxDevice& device() { return renderer->device(); }
};

TEST_F(GpuResourcesTest, MeshUploadFollowsItsVersionAndGoesWithIt) {
  auto mesh = Mesh::box(Vec3(1));
  const MeshHandle h = gpu().mesh(mesh);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(gpu().mesh(mesh), h) << "cached";
  glm::vec3 lo, hi;
  // The unit box reaches 0.5 from its centre, so four times the size puts its upper corner at 2.
  for (auto& v : mesh->vertices) v *= 4.0f;
  mesh->recalculateBounds();
  // Called last, so the new version stands for finished vertices and bounds.
  mesh->changed();
  EXPECT_EQ(gpu().mesh(mesh), h) << "updated in place";
  ASSERT_TRUE(device().meshBounds(h, &lo, &hi));
  EXPECT_FLOAT_EQ(hi.x, 2.0f);
  EXPECT_EQ(mesh->gpuHandle, h);

  // Drops the test's reference. The release after sweep() shows that the cache does not keep the
  // mesh alive itself.
  mesh.reset();
  gpu().sweep();
  EXPECT_FALSE(device().meshBounds(h, &lo, &hi)) << "released with its mesh";
}

TEST_F(GpuResourcesTest, BrokenMeshIsLoggedOncePerVersionAndEmptyMeshesQuietly) {
  LogCapture log;
  auto bad = std::make_shared<Mesh>();
  bad->name = "broken";
  bad->vertices = {Vec3(0), Vec3(1, 0, 0), Vec3(0, 1, 0)};
  // Three vertices allow indices 0 to 2, so 7 points past them.
  bad->indices = {0, 1, 7};
  EXPECT_EQ(gpu().mesh(bad), 0u);
  EXPECT_EQ(gpu().mesh(bad), 0u);
  auto empty = std::make_shared<Mesh>();
  EXPECT_EQ(gpu().mesh(empty), 0u);
  EXPECT_EQ(linesWith(log, "mesh 'broken' cannot be drawn"), 1);
  // Searches without the mesh's name, so a line about the empty mesh would be counted too.
  EXPECT_EQ(linesWith(log, "cannot be drawn"), 1) << "an empty mesh is not an error";
}

TEST_F(GpuResourcesTest, TextureReuploadsOnChangeAndRecreatesOnResize) {
  auto tex = std::make_shared<Texture>(4, 4);
  const TextureHandle h = gpu().texture(tex);
  ASSERT_NE(h, 0u);
  tex->fill(Color(1, 0, 0, 1));
  EXPECT_EQ(gpu().texture(tex), h);
  tex->width = 8;
  tex->height = 2;
  // 8 × 2 pixels take 64 bytes, as many as the old 4 × 4, so the byte count alone would not give
  // the resize away.
  tex->rgba.assign(8 * 2 * 4, 255);
  tex->changed();
  const TextureHandle resized = gpu().texture(tex);
  EXPECT_EQ(device().textureSize(resized), glm::ivec2(8, 2));

  LogCapture log;
  auto wrong = std::make_shared<Texture>();
  wrong->name = "truncated";
  wrong->width = 4;
  wrong->height = 4;
  // A 4 × 4 texture needs 64 bytes.
  wrong->rgba.resize(7);
  EXPECT_EQ(gpu().texture(wrong), 0u);
  EXPECT_EQ(gpu().texture(wrong), 0u);
  EXPECT_EQ(linesWith(log, "texture 'truncated'"), 1);
}

TEST_F(GpuResourcesTest, TargetFollowsItsSize) {
  auto target = std::make_shared<RenderTarget>(32, 16, 24);
  const TargetHandle h = gpu().target(target);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(gpu().target(target), h);
  EXPECT_EQ(gpu().findTarget(*target), h);
  target->width = 64;
  const TargetHandle bigger = gpu().target(target);
  EXPECT_EQ(device().targetSize(bigger), glm::ivec2(64, 16));
  EXPECT_EQ(target->gpuHandle, bigger);
  RenderTarget other(4, 4, 0);
  // findTarget only looks up: this target was never passed to target(), so it has no handle.
  EXPECT_EQ(gpu().findTarget(other), 0u);
}

TEST_F(GpuResourcesTest, FontAtlasIsUploadedAgainWhenItGrows) {
  FontAtlas& atlas = UiFonts::atlas(false);
  if (!atlas.loaded()) {
    GTEST_SKIP() << "no UI font on this machine";
  }
  const TextureHandle h = gpu().fontAtlas(atlas);
  ASSERT_NE(h, 0u);
  EXPECT_EQ(device().textureSize(h), glm::ivec2(atlas.atlasWidth(), atlas.atlasHeight()));
  const uint64_t before = atlas.version();
  // Asking for a missing glyph draws it into the atlas and raises the version, which makes the
  // next fontAtlas() call upload again.
  atlas.glyph(U'\u0416');  // not rasterised at load
  ASSERT_NE(atlas.version(), before);
  const TextureHandle after = gpu().fontAtlas(atlas);
  EXPECT_NE(after, 0u);
  // The size is read from the atlas again, since the new glyph may have made it larger.
  EXPECT_EQ(device().textureSize(after), glm::ivec2(atlas.atlasWidth(), atlas.atlasHeight()));
}

}  // namespace
}  // namespace tr::test
