// A test engine with the window renderer installed: a hidden 320x180 window
// on the off-screen SDL driver (16:9, so the UI canvas is 1280x720 at a
// quarter scale), keeping every frame for pixel checks. RenderFixture runs
// each test on both contexts (gl_flavors.h), RenderFixtureOn on desktop GL
// only (suites with a parameter of their own). Tests skip, printing SDL's
// reason, when the context cannot be made here.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <glm/glm.hpp>

#include "platform/gfx/gfx_device.h"
#include "platform/render/render_settings.h"
#include "platform/window/render_system.h"
#include "support/gl_flavors.h"
#include "support/offscreen_renderer.h"
#include "support/test_engine.h"

namespace tr::test {

// The sky's top colour and the ambient light every fixture scene gets.
inline constexpr glm::vec3 kSkyTop{0.1f, 0.3f, 0.9f};
inline constexpr float kAmbient = 0.25f;

class RenderFixtureOn : public ::testing::Test {
 protected:
  static constexpr int kW = 320, kH = 180;

  virtual GlFlavor flavor() const { return GlFlavor::Desktop; }

  void SetUp() override {
    std::string why;
    auto system = openOffscreenRenderer(kW, kH, &why, flavor());
    if (!system) {
      GTEST_SKIP() << "no " << flavorName(flavor()) << " context available: " << why;
    }
    renderer = system.get();
    t.engine->addSystem(std::move(system));
  }
  void TearDown() override {
    if (renderer) {
      EXPECT_EQ(renderer->device().takeGlErrors(), "");
    }
  }

  // Loads a one-scene build of these objects. The sky and fog are set after
  // the load (scene settings reset them), so tests never depend on which
  // asset folder loaded the sky library first.
  void load(const nlohmann::json& objects) {
    t.writeScene("S", {{"name", "S"}, {"objects", objects}});
    t.setScenes({"S"});
    ASSERT_TRUE(t.engine->scenes().loadNow(0));
    auto sky = std::make_shared<SkyMaterial>();
    sky->name = "test";
    sky->top = Color(kSkyTop, 1);
    sky->horizon = Color(0.9f, 0.9f, 0.7f, 1);
    sky->bottom = Color(0.3f, 0.25f, 0.2f, 1);
    sky->fogColor = Color(1, 0, 1, 1);
    sky->ambient = Color(kAmbient, kAmbient, kAmbient, 1);
    RenderSettings::setSkybox(sky);
    RenderSettings::setFog(1000, 2000);
  }

  // Pixel (x, y from the top) of the last frame shown.
  glm::ivec4 px(int x, int y) const {
    const auto& f = renderer->lastFrame();
    const size_t i = (size_t(y) * size_t(renderer->lastFrameSize().x) + size_t(x)) * 4;
    return {f[i], f[i + 1], f[i + 2], f[i + 3]};
  }

  TestEngine t;
  RenderSystem* renderer = nullptr;
};

using RenderFixture = EachContext<RenderFixtureOn>;

inline glm::ivec3 bytesOf(glm::vec3 c) { return glm::ivec3(glm::round(glm::clamp(c, 0.0f, 1.0f) * 255.0f)); }

inline ::testing::AssertionResult near(glm::ivec4 actual, glm::vec3 expected, int tolerance = 3) {
  const glm::ivec3 e = bytesOf(expected);
  const glm::ivec3 d = glm::abs(glm::ivec3(actual) - e);
  if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << actual.x << "," << actual.y << "," << actual.z << ") expected ("
                                       << e.x << "," << e.y << "," << e.z << ") +-" << tolerance;
}

inline int brightness(glm::ivec4 p) { return p.x + p.y + p.z; }

// A camera object at `pos` with Euler `rot` (objects look along +z).
inline nlohmann::json cameraAt(glm::vec3 pos, glm::vec3 rot = glm::vec3(0), nlohmann::json extra = nlohmann::json::object()) {
  nlohmann::json cam = {{"type", "Camera"}, {"fieldOfView", 60}, {"nearClip", 0.1}, {"farClip", 100}};
  cam.update(extra);
  return {{"name", "Cam"},
          {"tag", "MainCamera"},
          {"position", {pos.x, pos.y, pos.z}},
          {"rotation", {rot.x, rot.y, rot.z}},
          {"components", {cam}}};
}

// A directional light shining along +z (onto faces that look at a camera
// placed on -z), colour `c`.
inline nlohmann::json lightAlongZ(float c) {
  return {{"name", "Sun"}, {"components", {{{"type", "Light"}, {"color", {c, c, c, 1}}, {"intensity", 1}}}}};
}

inline nlohmann::json boxAt(const std::string& name, glm::vec3 pos, const std::string& hex, glm::vec3 scale = glm::vec3(1)) {
  return {{"name", name},
          {"position", {pos.x, pos.y, pos.z}},
          {"scale", {scale.x, scale.y, scale.z}},
          {"components",
           {{{"type", "MeshRenderer"}, {"mesh", "box"}, {"materials", {{{"name", name + "-paint"}, {"color", hex}}}}}}}};
}

}  // namespace tr::test
