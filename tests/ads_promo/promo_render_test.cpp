// Downloaded creatives on real pixels: a slot and an interstitial show the
// built-in picture until the creative has come from a loopback server, then
// the creative in its place. A hidden 320x180 window on SDL's off-screen
// driver: one screen pixel is four canvas pixels.
#include <chrono>
#include <thread>

#include "platform/net/web_request_system.h"
#include "platform/window/render_system.h"
#include "promo_fixture.h"
#include "support/loopback_server.h"
#include "support/offscreen_renderer.h"

namespace tr::test {
namespace {

// Checks real pixels of a slot and of an interstitial before and after a creative is downloaded.
// SetUp adds an off-screen renderer and web requests to the fixture's engine and serves a
// one-colour PNG from a loopback server. Each test shows the built-in picture first, calls GetAds,
// runs frames through until() until the loaded flag is set, and shows the promotion again. The
// colours differ clearly, so pixelAt and near can tell which picture was drawn.
const Color kBuiltIn(0, 0.8f, 0, 1);
const Color kCreative(0.9f, 0, 0.9f, 1);
const Color kBuiltInInter(1, 0.6f, 0, 1);

class PromoRender : public PromoTest {
 protected:
  void SetUp() override {
    // The base has to run first, because it prepares the engine that the renderer and the web
    // requests are added to.
    PromoTest::SetUp();
    std::string why;
    auto system = openOffscreenRenderer(320, 180, &why);
    ASSERT_NE(system, nullptr) << "no GL context: " << why;
    // The plain pointer is taken before ownership moves to the engine; pixelAt needs it later.
    renderer = system.get();
    t.engine->addSystem(std::move(system));
    installWebRequests(*t.engine);
    std::vector<uint8_t> png = pngOf(kCreative, 16, 16);
    server.serve("/creative.png", std::string(png.begin(), png.end()), "image/png");
  }
  // Frames keep running while it waits, and the limit is ten seconds of real time because the
  // server answers outside the engine's clock. The condition is tried once more at the end, so the
  // result is the latest state.
  bool until(const std::function<bool()>& done) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end) {
      t.frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // The shown pixel at a canvas point (y up), as a colour.
  Color pixelAt(float cx, float cy) const {
    // The frame is stored from the top row down, so y is turned over. Point (200, 150) gives x =
    // 50 and y = int(142.5) = 142, byte (142 * 320 + 50) * 4 = 181960. A cy of 0 would give row
    // 180, one past the last.
    const int x = int(cx / 4), y = int(180 - cy / 4);
    const auto& f = renderer->lastFrame();
    const size_t i = (size_t(y) * size_t(renderer->lastFrameSize().x) + size_t(x)) * 4;
    // Alpha is fixed at 255 so that it never affects a comparison.
    return Color(f[i], f[i + 1], f[i + 2], 255) / 255.f;
  }
  // Every channel may differ by just under 0.03, about 7 steps of 255, which absorbs rounding.
  static bool near(Color a, Color b) { return glm::all(glm::lessThan(glm::abs(a - b), Color(0.03f))); }

  RenderSystem* renderer = nullptr;
  LoopbackServer server;
};

TEST_F(PromoRender, ASlotShowsTheDownloadedCreativeInPlaceOfTheBuiltInPicture) {
  json slot = {{"name", "Slot"},
               {"active", false},
               {"components",
                {fill(),
                 {{"type", "OfflineAdOnOffController"}, {"whichAd", 8}, {"adTemplate", "promo/TestAd"},
                  {"adPos", "@Canvas/Slot/AdPos"}, {"packageName", "com.example.builtin"}}}},
               {"children", {{{"name", "AdPos"}, {"components", {rectAt(100, 100, 200, 100, {0, 0})}}}}}};
  load(json::array({slot}));
  auto* c = at("Canvas/Slot")->getComponent<OfflineAdOnOffController>();
  // Set while the slot is still inactive, since it picks its picture when it is enabled.
  c->adTexture = solid(kBuiltIn);
  // The fallback is on as well, because in "OnOff" mode a slot whose creative is not loaded shows
  // the built-in picture only with it.
  config().OfflineLargeBannerAdsOnOff = config().OfflineLargeBannerAdsOnOff_1 = true;
  config().OfflineLargeBannerAds = "OnOff";
  config().largeAdTextureWebAddress1 = server.url("/creative.png");

  c->gameObject().setActive(true);
  t.frames(1);
  // The marker puts the 200x100 button at 100 to 300 across and 100 to 200 up, so this is its
  // centre and (50, 50) lies outside.
  EXPECT_TRUE(near(pixelAt(200, 150), kBuiltIn)) << "nothing downloaded yet: the built-in picture";
  EXPECT_FALSE(near(pixelAt(50, 50), kBuiltIn)) << "only inside the slot's button";

  dealer().GetAds();
  ASSERT_TRUE(until([&] { return dealer().largeAdTextureLoaded1; }));
  // The slot decides once per enable, so it has to be switched off and on to take the download.
  c->gameObject().setActive(false);
  c->gameObject().setActive(true);
  t.frames(1);
  EXPECT_TRUE(near(pixelAt(200, 150), kCreative)) << "the downloaded creative stands where the built-in one was";
  // This point and the next lie 10 in from opposite corners, showing that the creative fills the
  // button.
  EXPECT_TRUE(near(pixelAt(110, 110), kCreative));
  EXPECT_TRUE(near(pixelAt(290, 190), kCreative));
}

TEST_F(PromoRender, AnInterstitialShowsTheDownloadedCreativeOverTheScreen) {
  json backdrop = {{"name", "Backdrop"}, {"components", {fill(), {{"type", "Image"}, {"color", "#2040a0"}}}}};
  load(json::array({backdrop}));
  config().OfflineCompleteInterstitialAdsOnOff = true;
  config().OfflineCompleteAds = "OnOff";
  config().completeInterAdTextureWebAddress = server.url("/creative.png");
  manager().APK_CompleteInterTexture = solid(kBuiltInInter);

  manager().ShowCompleteAd();
  t.frames(1);
  EXPECT_TRUE(near(pixelAt(640, 360), kBuiltInInter)) << "before the download: the built-in picture";

  dealer().GetAds();
  ASSERT_TRUE(until([&] { return dealer().completeInterAdTextureLoaded; }));
  // The first interstitial was never closed, so the second must cover it.
  manager().ShowCompleteAd();
  t.frames(1);
  EXPECT_TRUE(near(pixelAt(640, 360), kCreative)) << "the newer interstitial, with the creative, on top";
  // The centred 1120x630 creative spans 80 to 1200 across and 45 to 675 up: (100, 360) is just
  // inside it and (20, 700) is outside.
  EXPECT_TRUE(near(pixelAt(100, 360), kCreative)) << "it spans the picture's 16:9 area";
  EXPECT_FALSE(near(pixelAt(20, 700), kCreative)) << "the template's margin shows the dim backdrop";
}

}  // namespace
}  // namespace tr::test
