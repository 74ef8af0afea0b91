// UI layer and off-screen targets checked on real pixels: read-back
// orientation, clip rects, coverage (font) textures and scaled layouts.
#include <gtest/gtest.h>

#include "gfx_fixture.h"

namespace tr::test {
namespace {

// Draws quads on a 64 by 32 off-screen target and compares the pixels read back with worked-out
// colours. UiRenderBase makes and clears the target before each test; a test then fills a UiDraw
// with quads built by rect, passes it to renderUi and reads the target. Positions count from the
// top-left with y downward, and a rectangle covers x0 up to but not including x1, and likewise for
// y. The target's width differs from its height, so mixing them up shows.
UiQuad rect(float x0, float y0, float x1, float y1, glm::vec4 color) {
  UiQuad q;
  q.corners[0] = {x0, y0};
  q.corners[1] = {x1, y0};
  q.corners[2] = {x1, y1};
  q.corners[3] = {x0, y1};
  q.color = color;
  return q;
}

class UiRenderBase : public GfxFixtureOn {
 protected:
  static constexpr int kW = 64, kH = 32;
  void SetUp() override {
    GfxFixtureOn::SetUp();
    // A skip or fatal failure in the base SetUp ends just that function, so it must be checked
    // here before device_ is used.
    if (IsSkipped() || HasFatalFailure()) return;
    target_ = device_->createTarget(kW, kH, false);
    ASSERT_NE(target_, 0u);
    device_->clear(target_, glm::vec4(kClear, 1.0f));
  }
  const glm::vec3 kClear{0.0f, 0.0f, 0.25f};
  TargetHandle target_ = 0;
};
using UiRenderTest = EachContext<UiRenderBase>;

TEST_P(UiRenderTest, TargetReadsBackClearColourAndQuadTopDown) {
  UiDraw ui;
  ui.quads.push_back(rect(4, 2, 20, 10, glm::vec4(1, 0, 0, 1)));  // near the top-left
  device_->renderUi(ui, target_, kW, kH);
  const auto pixels = read(target_);
  ASSERT_EQ(pixels.size(), size_t(kW * kH * 4));
  EXPECT_TRUE(colorNear(at(pixels, 4, 2), glm::vec3(1, 0, 0), 0));
  EXPECT_TRUE(colorNear(at(pixels, 19, 9), glm::vec3(1, 0, 0), 0));
  EXPECT_TRUE(colorNear(at(pixels, 20, 9), kClear, 0)) << "right edge is exclusive";
  EXPECT_TRUE(colorNear(at(pixels, 4, 10), kClear, 0)) << "bottom edge is exclusive";
  // Row 29 is where row 2 of the quad would land if the image were upside down.
  EXPECT_TRUE(colorNear(at(pixels, 10, kH - 3), kClear, 0)) << "not mirrored to the bottom";
  EXPECT_EQ(at(pixels, 40, 20).w, 255);
}

TEST_P(UiRenderTest, ReadPixelsSubRectangleUsesTopLeftOrigin) {
  UiDraw ui;
  ui.quads.push_back(rect(10, 5, 12, 6, glm::vec4(0, 1, 0, 1)));
  // Layout size 0, 0 stands for the target's own size, so the quad covers exactly pixels (10, 5)
  // and (11, 5).
  device_->renderUi(ui, target_, 0, 0);
  std::vector<uint8_t> pixels;
  ASSERT_TRUE(device_->readPixels(target_, 10, 5, 3, 2, pixels));
  ASSERT_EQ(pixels.size(), 3u * 2u * 4u);
  // These pixels come straight from the device and not through read(), so at() has to be told the
  // row length. With the target's 64 instead of 3, pixel (0, 1) would be looked up far outside the
  // 24 bytes.
  readWidth_ = 3;
  EXPECT_TRUE(colorNear(at(pixels, 0, 0), glm::vec3(0, 1, 0), 0));
  EXPECT_TRUE(colorNear(at(pixels, 1, 0), glm::vec3(0, 1, 0), 0));
  EXPECT_TRUE(colorNear(at(pixels, 2, 0), kClear, 0));
  EXPECT_TRUE(colorNear(at(pixels, 0, 1), kClear, 0));
}

struct ClipCase {
  const char* name;
  glm::vec4 clip;
  bool insideDrawn;   // pixel (20, 12), inside the clip rect where there is one
  bool outsideDrawn;  // pixel (50, 25), outside it
};
void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class UiClipTest : public EachContextAndCase<UiRenderBase, ClipCase> {};

TEST_P(UiClipTest, ClipRectLimitsTheQuad) {
  UiDraw ui;
  UiQuad q = rect(0, 0, kW, kH, glm::vec4(1, 1, 0, 1));
  q.clip = param().clip;
  ui.quads.push_back(q);
  device_->renderUi(ui, target_, kW, kH);
  const auto pixels = read(target_);
  const glm::vec3 yellow(1, 1, 0);
  EXPECT_EQ(colorNear(at(pixels, 20, 12), yellow, 0), param().insideDrawn);
  EXPECT_EQ(colorNear(at(pixels, 50, 25), yellow, 0), param().outsideDrawn);
}

// An all-zero clip means no clipping, but a rectangle of zero width, 16 to 16, hides the quad, and
// so does one whose right edge lies left of its left edge, 32 to 16. Treating either as unclipped
// would draw both checked pixels.
INSTANTIATE_TEST_SUITE_P(Rects, UiClipTest,
                         ::testing::Combine(glFlavors(), ::testing::Values(ClipCase{"None", glm::vec4(0), true, true},
                                           ClipCase{"Box", glm::vec4(16, 8, 32, 16), true, false},
                                           ClipCase{"Empty", glm::vec4(16, 8, 16, 16), false, false},
                                           ClipCase{"Inverted", glm::vec4(32, 8, 16, 16), false, false})),
                         [](const auto& info) { return caseOnContextName(info); });

TEST_P(UiRenderTest, ClipEdgesAreExact) {
  UiDraw ui;
  UiQuad q = rect(0, 0, kW, kH, glm::vec4(1, 1, 1, 1));
  q.clip = glm::vec4(16, 8, 32, 16);
  ui.quads.push_back(q);
  device_->renderUi(ui, target_, kW, kH);
  const auto pixels = read(target_);
  // The clip keeps columns 16 to 31 and rows 8 to 15. The first two checks are its opposite
  // corners; the other four step one pixel over each edge in turn.
  EXPECT_TRUE(colorNear(at(pixels, 16, 8), glm::vec3(1), 0));
  EXPECT_TRUE(colorNear(at(pixels, 31, 15), glm::vec3(1), 0));
  EXPECT_TRUE(colorNear(at(pixels, 15, 8), kClear, 0));
  EXPECT_TRUE(colorNear(at(pixels, 16, 7), kClear, 0));
  EXPECT_TRUE(colorNear(at(pixels, 32, 15), kClear, 0));
  EXPECT_TRUE(colorNear(at(pixels, 31, 16), kClear, 0));
}

TEST_P(UiRenderTest, AlphaTextureBlendsColourByCoverage) {
  // Two texels of coverage, full on the left and a quarter on the right,
  // like a glyph edge in a font atlas.
  const uint8_t coverage[] = {255, 64};
  const TextureHandle atlas = device_->createAlphaTexture(2, 1, coverage);
  ASSERT_NE(atlas, 0u);
  // On black the result is the coverage itself, with no share of kClear mixed in.
  device_->clear(target_, glm::vec4(0, 0, 0, 1));
  UiDraw ui;
  UiQuad text = rect(0, 0, kW, kH, glm::vec4(1, 1, 1, 1));
  text.texture = atlas;
  text.alphaTexture = true;
  ui.quads.push_back(text);
  UiQuad faded = rect(0, kH / 2, kW, kH, glm::vec4(1, 1, 1, 0.5f));  // lower half, half-transparent text
  faded.texture = atlas;
  faded.alphaTexture = true;
  ui.quads.push_back(faded);
  device_->renderUi(ui, target_, kW, kH);
  const auto pixels = read(target_);
  EXPECT_TRUE(colorNear(at(pixels, 4, 4), glm::vec3(1.0f), 1)) << "full coverage";
  EXPECT_TRUE(colorNear(at(pixels, kW - 4, 4), glm::vec3(64.0f / 255.0f), 2)) << "partial coverage";
  // Lower half: the first quad's result, then white at half its coverage.
  const float right = 64.0f / 255.0f;
  const float a = 0.5f * right;
  // With right = 0.251 and a = 0.1255 this gives 0.251 * 0.8745 + 0.1255 = 0.345, about 88 of 255.
  EXPECT_TRUE(colorNear(at(pixels, kW - 4, kH - 4), glm::vec3(right * (1 - a) + a), 2));
}

TEST_P(UiRenderTest, RgbaTextureIsTintedByColour) {
  const uint8_t rgba[] = {255, 128, 0, 255};
  const TextureHandle image = device_->createTexture(1, 1, rgba, false);
  UiDraw ui;
  UiQuad q = rect(0, 0, kW, kH, glm::vec4(0.5f, 1.0f, 1.0f, 1.0f));
  q.texture = image;
  ui.quads.push_back(q);
  device_->renderUi(ui, target_, kW, kH);
  // Texel and quad colour multiply per channel: 1.0 * 0.5, 128/255 * 1.0 and 0 * 1.0. The
  // tolerance of 1 covers red at 127.5, which may round either way.
  EXPECT_TRUE(colorNear(at(read(target_), 8, 8), glm::vec3(0.5f, 128.0f / 255.0f, 0.0f), 1));
}

TEST_P(UiRenderTest, QuadsDrawInOrderAndBatchUntilStateChanges) {
  UiDraw ui;
  ui.quads.push_back(rect(0, 0, 32, 32, glm::vec4(1, 0, 0, 1)));
  ui.quads.push_back(rect(16, 0, 48, 32, glm::vec4(0, 1, 0, 1)));  // same state: same draw call
  UiQuad clipped = rect(0, 0, kW, kH, glm::vec4(0, 0, 1, 1));
  clipped.clip = glm::vec4(40, 0, 44, 4);
  ui.quads.push_back(clipped);
  // The counters are checked below, so a new frame starts them afresh.
  device_->beginFrame(kSize, kSize);
  device_->renderUi(ui, target_, kW, kH);
  const auto pixels = read(target_);
  EXPECT_TRUE(colorNear(at(pixels, 8, 8), glm::vec3(1, 0, 0), 0));
  EXPECT_TRUE(colorNear(at(pixels, 20, 8), glm::vec3(0, 1, 0), 0)) << "later quad on top";
  EXPECT_TRUE(colorNear(at(pixels, 41, 2), glm::vec3(0, 0, 1), 0));
  // The first two quads share a draw call; the clip rect on the third starts another.
  EXPECT_EQ(device_->stats().drawCalls, 2u);
  EXPECT_EQ(device_->stats().uiQuads, 3u);
}

TEST_P(UiRenderTest, LayoutSpaceIsStretchedOverTheTarget) {
  UiDraw ui;
  UiQuad q = rect(kW, kH, 2 * kW, 2 * kH, glm::vec4(1, 0, 1, 1));  // bottom-right quarter of a 2x space
  // The clip is in layout units like the corners, and both shrink by half: (64, 32)-(128, 64)
  // lands on pixels (32, 16)-(64, 32). Left unscaled, the clip would start outside the target and
  // hide the quad.
  q.clip = glm::vec4(kW, kH, 2 * kW, 2 * kH);
  ui.quads.push_back(q);
  device_->renderUi(ui, target_, 2 * kW, 2 * kH);
  const auto pixels = read(target_);
  EXPECT_TRUE(colorNear(at(pixels, kW - 2, kH - 2), glm::vec3(1, 0, 1), 0));
  EXPECT_TRUE(colorNear(at(pixels, kW / 2 + 1, kH / 2 + 1), glm::vec3(1, 0, 1), 0));
  EXPECT_TRUE(colorNear(at(pixels, kW / 2 - 1, kH / 2 - 1), kClear, 0));
}

TEST_P(UiRenderTest, TargetTextureShowsUprightWithFlippedV) {
  // Draw a red top half into a small target, then show that target's
  // texture on the screen.
  const TargetHandle source = device_->createTarget(8, 8, false);
  device_->clear(source, glm::vec4(0, 0, 1, 1));
  UiDraw top;
  top.quads.push_back(rect(0, 0, 8, 4, glm::vec4(1, 0, 0, 1)));
  device_->renderUi(top, source, 8, 8);

  UiDraw show;
  UiQuad q = rect(0, 0, kW, kH, glm::vec4(1));
  q.texture = device_->targetTexture(source);
  // The target's texture has its first row at the bottom, so v runs from 1 at the top of the quad
  // to 0 at its bottom. With v unflipped the blue half would come out on top.
  q.uv0 = glm::vec2(0, 1);
  q.uv1 = glm::vec2(1, 0);
  show.quads.push_back(q);
  device_->renderUi(show, target_, kW, kH);
  const auto pixels = read(target_);
  EXPECT_TRUE(colorNear(at(pixels, kW / 2, 2), glm::vec3(1, 0, 0), 1));
  EXPECT_TRUE(colorNear(at(pixels, kW / 2, kH - 3), glm::vec3(0, 0, 1), 1));
}

INSTANTIATE_TEST_SUITE_P(Contexts, UiRenderTest, glFlavors(), glFlavorTestName);

}  // namespace
}  // namespace tr::test
