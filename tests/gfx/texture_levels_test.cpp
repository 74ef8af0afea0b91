// A filtered texture shown smaller than it is samples its smaller levels:
// fine detail averages out instead of flickering, colours keep, and
// textures of odd sizes have every level (an incomplete chain draws black).
#include <gtest/gtest.h>

#include "gfx_fixture.h"

namespace tr::test {
namespace {

class TextureLevelsBase : public GfxFixtureOn {
 protected:
  // The texture drawn as a side x side square at the screen's top-left.
  glm::ivec4 shownAt(TextureHandle texture, float side, int x, int y) {
    device_->clear(0, glm::vec4(0, 0, 0, 1));
    UiQuad q;
    q.corners[0] = {0, 0};
    q.corners[1] = {side, 0};
    q.corners[2] = {side, side};
    q.corners[3] = {0, side};
    q.texture = texture;
    UiDraw ui;
    ui.quads.push_back(q);
    device_->renderUi(ui, 0, 0, 0);
    return at(read(), x, y);
  }
  TextureHandle make(int w, int h, const std::function<glm::u8vec4(int, int)>& pixel) {
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const glm::u8vec4 p = pixel(x, y);
        rgba.insert(rgba.end(), {p.r, p.g, p.b, p.a});
      }
    return device_->createTexture(w, h, rgba.data(), true);
  }
};
using TextureLevelsTest = EachContext<TextureLevelsBase>;

TEST_P(TextureLevelsTest, FineDetailAveragesOutWhenShownSmall) {
  const TextureHandle checks = make(256, 256, [](int x, int y) {
    const uint8_t v = (x + y) % 2 ? 255 : 0;
    return glm::u8vec4(v, v, v, 255);
  });
  for (const glm::ivec2 p : {glm::ivec2(3, 3), glm::ivec2(10, 5), glm::ivec2(14, 14)})
    EXPECT_TRUE(colorNear(shownAt(checks, 16, p.x, p.y), glm::vec3(0.5f), 4)) << p.x << "," << p.y;
}

TEST_P(TextureLevelsTest, HalvesKeepTheirColoursAndOddSizesHaveEveryLevel) {
  for (const glm::ivec2 size : {glm::ivec2(128, 128), glm::ivec2(101, 37), glm::ivec2(129, 65)}) {
    const int half = size.x / 2;
    const TextureHandle halves = make(size.x, size.y, [&](int x, int) {
      return x < half ? glm::u8vec4(255, 0, 0, 255) : glm::u8vec4(0, 0, 255, 255);
    });
    ASSERT_NE(halves, 0u);
    EXPECT_TRUE(colorNear(shownAt(halves, 20, 2, 10), glm::vec3(1, 0, 0), 6)) << size.x << "x" << size.y;
    EXPECT_TRUE(colorNear(shownAt(halves, 20, 18, 10), glm::vec3(0, 0, 1), 6)) << size.x << "x" << size.y;
  }
}

TEST_P(TextureLevelsTest, AWholeUpdateRebuildsTheSmallerLevels) {
  const TextureHandle t = make(64, 64, [](int, int) { return glm::u8vec4(255, 0, 0, 255); });
  const std::vector<uint8_t> green(64 * 64 * 4, 0);
  std::vector<uint8_t> rgba = green;
  for (size_t i = 1; i < rgba.size(); i += 4) rgba[i] = rgba[i + 2] = 255;  // green, opaque
  ASSERT_TRUE(device_->updateTexture(t, 0, 0, 64, 64, rgba.data()));
  EXPECT_TRUE(colorNear(shownAt(t, 8, 4, 4), glm::vec3(0, 1, 0), 4));
}
INSTANTIATE_TEST_SUITE_P(Contexts, TextureLevelsTest, glFlavors(), glFlavorTestName);

}  // namespace
}  // namespace tr::test
