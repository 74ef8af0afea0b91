// A window that skips unchanged frames draws nothing while nothing changes,
// and draws at once, showing the change, when anything it shows changes:
// an object moving, a colour, a texture's pixels under the same handle, the
// UI, or the window's pixels lost (an expose).
#include <gtest/gtest.h>

#include <functional>
#include <SDL.h>

#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "render_fixture.h"

namespace tr::test {
namespace {

using nlohmann::json;

const glm::vec3 kRed(0.8f, 0.2f, 0.2f);  // #cc3333
constexpr float kLight = 0.5f;

class UnchangedFrameBase : public ::testing::Test {
 public:
  static constexpr int kW = 160, kH = 90;
  void SetUp() override {
    std::string why;
    auto system = openOffscreenRenderer(kW, kH, &why, GlFlavor::Desktop, true);
    if (!system) GTEST_SKIP() << "no GL context available: " << why;
    renderer = system.get();
    t.engine->addSystem(std::move(system));
    t.writeScene("S", {{"name", "S"},
                       {"objects", json::array({cameraAt({0, 0, -4}), lightAlongZ(kLight),
                                                boxAt("Box", {0, 0, 0}, "#cc3333")})}});
    t.setScenes({"S"});
    ASSERT_TRUE(t.engine->scenes().loadNow(0));
    auto sky = std::make_shared<SkyMaterial>();  // the fixtures' ambient, whatever the asset sky says
    sky->ambient = Color(kAmbient, kAmbient, kAmbient, 1);
    RenderSettings::setSkybox(sky);
    t.frames(3);
  }
  glm::ivec4 centre() const {
    const auto& f = renderer->lastFrame();
    const size_t i = (size_t(kH / 2) * size_t(kW) + size_t(kW / 2)) * 4;
    return {f[i], f[i + 1], f[i + 2], f[i + 3]};
  }
  GameObject& box() { return *t.world().find("Box"); }
  MeshRenderer& paint() { return *box().getComponent<MeshRenderer>(); }

  TestEngine t;
  RenderSystem* renderer = nullptr;
};
using UnchangedFrameTest = UnchangedFrameBase;

TEST_F(UnchangedFrameTest, AnUnchangedScreenIsNotDrawnAgainAndKeepsItsPicture) {
  const uint64_t drawn = renderer->framesDrawn();
  EXPECT_GE(drawn, 1u);
  t.frames(20);
  EXPECT_EQ(renderer->framesDrawn(), drawn);
  EXPECT_GE(renderer->framesSkipped(), 20u);
  EXPECT_TRUE(near(centre(), kRed * (kAmbient + kLight))) << "the last frame drawn is what shows";
}

TEST_F(UnchangedFrameTest, TheFrameTimeOverlayIsALiveReadoutDrawnEveryFrame) {
  renderer->setOverlayVisible(true);
  const uint64_t drawn = renderer->framesDrawn();
  t.frames(4);
  EXPECT_EQ(renderer->framesDrawn(), drawn + 4);
  EXPECT_TRUE(near(centre(), kRed * (kAmbient + kLight))) << "the scene under it";
  renderer->setOverlayVisible(false);
  t.frames(3);
  EXPECT_EQ(renderer->framesDrawn(), drawn + 5) << "once more without it, then idle";
}

struct ChangeCase {
  const char* name;
  std::function<void(UnchangedFrameBase&)> prepare;  // may be empty; drawn before the count starts
  std::function<void(UnchangedFrameBase&)> change;
  glm::vec3 centreAfter;  // what the middle of the screen shows once drawn
};
void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class AChangeIsDrawnAtOnce : public UnchangedFrameBase, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(AChangeIsDrawnAtOnce, OnTheNextFrame) {
  const ChangeCase& c = GetParam();
  if (c.prepare) c.prepare(*this);
  t.frames(2);
  const uint64_t drawn = renderer->framesDrawn();
  c.change(*this);
  t.frames(1);
  EXPECT_EQ(renderer->framesDrawn(), drawn + 1) << c.name;
  EXPECT_TRUE(near(centre(), c.centreAfter)) << c.name;
  t.frames(3);
  EXPECT_EQ(renderer->framesDrawn(), drawn + 1) << "then idle again";
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AChangeIsDrawnAtOnce,
    ::testing::Values(
        ChangeCase{"moved", {}, [](UnchangedFrameBase& f) { f.box().transform().setPosition({0, 0, 1}); },
                   kRed * (kAmbient + kLight)},
        ChangeCase{"recoloured", {},
                   [](UnchangedFrameBase& f) { f.paint().material()->color = Color(0.2f, 0.8f, 0.2f, 1); },
                   glm::vec3(0.2f, 0.8f, 0.2f) * (kAmbient + kLight)},
        ChangeCase{"texture pixels",
                   [](UnchangedFrameBase& f) {
                     auto tex = std::make_shared<Texture>(1, 1);
                     tex->rgba = {255, 255, 255, 255};
                     f.paint().material()->texture = tex;  // white: the same colour
                   },
                   [](UnchangedFrameBase& f) {
                     Texture& tex = *f.paint().material()->texture;
                     tex.rgba = {0, 0, 255, 255};
                     tex.changed();  // the same texture and handle, new pixels
                   },
                   kRed * glm::vec3(0, 0, 1) * (kAmbient + kLight)},
        ChangeCase{"window exposed", {},
                   [](UnchangedFrameBase& f) {
                     SDL_Event e{};
                     e.type = SDL_WINDOWEVENT;
                     e.window.event = SDL_WINDOWEVENT_EXPOSED;
                     e.window.windowID = f.renderer->window().id();
                     ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
                   },
                   kRed * (kAmbient + kLight)}),
    [](const auto& info) {
      std::string n = info.param.name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n;
    });

}  // namespace
}  // namespace tr::test
