// The ads drawn over the game on real pixels (off-screen GL driver, a hidden
// 640x360 window: 1 px per dp, a canvas pixel is half a screen pixel).
#include <gtest/gtest.h>

#include "platform/ads/ad_platform.h"
#include "platform/render/render_settings.h"
#include "platform/window/render_system.h"
#include "render/render_fixture.h"
#include "support/offscreen_renderer.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

// The tests draw a scene that shows nothing but a light sky, so a pixel tells who drew it: light
// is the game, blue is a banner or an interstitial's creative.
class PlatformAdOverlayRender : public ::testing::Test {
 protected:
  static constexpr int kW = 640, kH = 360;
  void SetUp() override {
    std::string why;
    auto system = openOffscreenRenderer(kW, kH, &why);
    ASSERT_NE(system, nullptr) << "no GL context: " << why;
    // Taken before the move: afterwards the engine owns the system and the local pointer is empty.
    renderer = system.get();
    t.engine->addSystem(std::move(system));
    t.writeScene("S", {{"name", "S"}, {"objects", {cameraAt({0, 0, -5})}}});
    t.setScenes({"S"});
    ASSERT_TRUE(t.engine->scenes().loadNow(0));
    auto sky = std::make_shared<SkyMaterial>();
    // All three sky colours are equal, so the background is flat and isLight holds wherever no ad
    // covers it.
    sky->top = sky->horizon = sky->bottom = Color(0.9f, 0.9f, 0.9f, 1);
    RenderSettings::setSkybox(sky);
    AdPlatformOptions o;
    o.sim = AdSimConfig::forTests();
    ads = &installAdPlatform(*t.engine, o);
  }
  // Reads four values per pixel, rows counted from the top, and leaves the fourth out: at a width
  // of 640, px(10, 180) starts at index (180 * 640 + 10) * 4 = 460840. A frame must have been
  // drawn first and the point must lie inside it.
  glm::ivec3 px(int x, int y) const {
    const auto& f = renderer->lastFrame();
    size_t i = (size_t(y) * size_t(renderer->lastFrameSize().x) + size_t(x)) * 4;
    return {f[i], f[i + 1], f[i + 2]};
  }
  // Strong blue with little red: the light sky fails on red, the dark backdrop on blue.
  static bool isBlue(glm::ivec3 p) { return p.z > 150 && p.x < 80 && p.z > p.y + 40; }
  static bool isLight(glm::ivec3 p) { return p.x > 200 && p.y > 200 && p.z > 200; }

  TestEngine t;
  RenderSystem* renderer = nullptr;
  AdPlatform* ads = nullptr;
};

TEST_F(PlatformAdOverlayRender, BannerSitsAtItsAnchorWithItsSizeOverTheGame) {
  auto b = ads->primary().createBanner("tra-test:b", BannerSize{320, 50}, BannerAnchor::Bottom);
  b->load();
  t.frames(10);
  ASSERT_TRUE(b->isVisible());
  // 320x50 px, bottom centre: x 160..480, y 310..360.
  EXPECT_TRUE(isBlue(px(470, 352))) << px(470, 352).x << "," << px(470, 352).y << "," << px(470, 352).z;
  EXPECT_TRUE(isBlue(px(230, 318)));
  EXPECT_TRUE(isLight(px(150, 352))) << "left of the banner is the game";
  EXPECT_TRUE(isLight(px(490, 352))) << "right of the banner is the game";
  EXPECT_TRUE(isLight(px(320, 300))) << "above the banner is the game";
  // The yellow "Test ad" badge in its top-left corner.
  glm::ivec3 badge = px(164, 314);
  EXPECT_TRUE(badge.x > 200 && badge.y > 150 && badge.z < 100) << badge.x << "," << badge.y << "," << badge.z;

  // The banner is 50 high, so at the top it covers y 0..50: the point at y 40 turns blue and the
  // old one at y 352 must show the game again.
  b->setPosition(BannerAnchor::Top);
  t.frames(2);
  EXPECT_TRUE(isBlue(px(470, 40)));
  EXPECT_TRUE(isLight(px(470, 352)));
  b->hide();
  t.frames(2);
  EXPECT_TRUE(isLight(px(470, 40)));
}

TEST_F(PlatformAdOverlayRender, InterstitialCoversTheWholeScreenAndItsCloseAppearsLater) {
  auto b = ads->primary().createBanner("tra-test:b", BannerSize{320, 50}, BannerAnchor::Bottom);
  b->load();
  auto ad = ads->primary().createInterstitial("tra-test:i");
  ad->load();
  t.frames(10);
  ads->holdAds(true);
  ad->show();
  t.frames(2);
  glm::ivec3 edge = px(10, 180);
  // The three channels together stay under 60, where a light pixel has more than 600.
  EXPECT_LT(edge.x + edge.y + edge.z, 60) << "the backdrop darkens the game";
  EXPECT_TRUE(isBlue(px(60, 300))) << "the creative";
  EXPECT_FALSE(isBlue(px(470, 352))) << "the banner is not drawn over the interstitial";
  // Close control: top right, white, after the delay only (0.5 s).
  glm::ivec3 closeSpot = px(570, 44);
  EXPECT_FALSE(isLight(closeSpot));
  // Two frames after show() are too few for the 0.5 s delay; these thirty take it past that.
  t.frames(30);
  closeSpot = px(570, 44);
  EXPECT_TRUE(isLight(closeSpot)) << closeSpot.x << "," << closeSpot.y << "," << closeSpot.z;
  EXPECT_EQ(ads->pressClose(), "");
  t.frames(2);
  EXPECT_TRUE(isLight(px(10, 180)));
  EXPECT_TRUE(isBlue(px(470, 352))) << "the banner is back";
}

}  // namespace
}  // namespace tr::test
