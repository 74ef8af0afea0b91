// The sky chosen in the menu on real pixels of the first level (off-screen
// GL driver, a hidden 640x360 window): the ground beside the road and the
// sky over it take the chosen sky's look, not the green of the level's own.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/prefs/pref_store.h"
#include "platform/render/render_settings.h"
#include "platform/window/render_system.h"
#include "support/offscreen_renderer.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using Pixel = glm::ivec3;
using PixelTest = std::function<bool(Pixel)>;

bool green(Pixel p) { return p.g > p.r + 25 && p.g > p.b + 25; }
bool sandy(Pixel p) { return p.r > 150 && p.r >= p.g && p.g > p.b + 25 && p.r < p.b + 140; }
bool warm(Pixel p) { return p.r > p.b + 40; }
bool blue(Pixel p) { return p.b > p.r + 30; }
bool dark(Pixel p) { return p.r + p.g + p.b < 150; }

struct LookCase {
  const char* name;
  const char* skyKey;  // stored as 1; null: none
  PixelTest ground;    // most of the verge beside the road
  PixelTest notGround;  // hardly any of it
  PixelTest sky;       // most of the sky above the horizon
};

class SkyLookRender : public ::testing::TestWithParam<LookCase> {
 protected:
  static constexpr int kW = 640, kH = 360;
  void SetUp() override {
    ASSERT_TRUE(t.engine->scenes().loadBuildList(nullptr));
    // As the game does: each scene brings its own sky and fog first.
    t.engine->scenes().onSceneSettings.push_back(RenderSettings::applySceneSettings);
    std::string why;
    auto system = openOffscreenRenderer(kW, kH, &why);
    ASSERT_TRUE(system) << "no GL context available: " << why;
    renderer = system.get();
    t.engine->addSystem(std::move(system));
  }
  // Pixel of the last frame at a point of a 1280 x 720 screen (y down).
  Pixel at(int x, int y) const {
    const auto& f = renderer->lastFrame();
    size_t i = (size_t(y / 2) * kW + size_t(x / 2)) * 4;
    return {f[i], f[i + 1], f[i + 2]};
  }
  // Share (0..1) of the pixels in a screen rectangle that pass.
  double share(int x, int y, int w, int h, const PixelTest& test) const {
    int n = 0, all = 0;
    for (int py = y; py < y + h; py += 2)
      for (int px = x; px < x + w; px += 2) {
        n += test(at(px, py));
        ++all;
      }
    return double(n) / all;
  }
  // The verge left of the road between the HUD's buttons and the wheel,
  // and right of it between the side buttons and the pedals.
  double ground(const PixelTest& test) const {
    return (share(0, 270, 360, 150, test) * 2 + share(1000, 386, 280, 76, test)) / 3;
  }
  // Above the horizon, clear of the HUD and the trees.
  double sky(const PixelTest& test) const { return share(450, 112, 540, 56, test); }

  TestEngine t{TR_ASSET_DIR};
  RenderSystem* renderer = nullptr;
};

TEST_P(SkyLookRender, TheGroundBesideTheRoadAndTheSkyTakeTheChosenLook) {
  const LookCase& c = GetParam();
  if (c.skyKey) t.engine->prefs().setInt(c.skyKey, 1);
  t.engine->prefs().setInt("Mode", 0);
  t.engine->prefs().setInt("Level", 1);
  ASSERT_TRUE(t.engine->scenes().loadNow(t.engine->scenes().buildIndexOf("Level")));
  t.frames(2);
  EXPECT_GT(ground(c.ground), 0.5) << "the verge beside the road";
  EXPECT_LT(ground(c.notGround), 0.02);
  EXPECT_GT(sky(c.sky), 0.9) << "the sky and its haze";
}

INSTANTIATE_TEST_SUITE_P(
    Skies, SkyLookRender,
    ::testing::Values(LookCase{"TheLevelsOwnSkyKeepsGreenGrass", nullptr, green, sandy, blue},
                      LookCase{"DesertGivesSandUnderAWarmHaze", "Desert", sandy, green, warm},
                      LookCase{"NightDarkensTheGround", "Night", dark, green, dark}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tr::test
