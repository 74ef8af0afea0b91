// Shared fixture for rendering tests: a hidden 256x256 window on the
// off-screen SDL driver with a ready GfxDevice, plus pixel helpers.
// GfxFixture is parameterised by the context (desktop GL or GLES 3.0; see
// gl_flavors.h); GfxFixtureOn a fixed one for suites with their own
// parameter. Tests skip, printing SDL's reason, when the context cannot be
// made on this machine (GlesContext.IsAvailableHere fails then).
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/gfx/gfx_device.h"
#include "platform/gfx/window.h"
#include "support/gl_flavors.h"

namespace tr::test {

class GfxFixtureOn : public ::testing::Test {
 protected:
  static constexpr int kSize = 256;

  virtual GlFlavor flavor() const { return GlFlavor::Desktop; }

  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);  // keeps an explicit choice
    std::string error;
    window_ = Window::create("gfx-test", kSize, kSize, false, false, true, &error, flavor());
    if (!window_) GTEST_SKIP() << "no " << flavorName(flavor()) << " context available: " << error;
    device_ = std::make_unique<GfxDevice>();
    ASSERT_TRUE(device_->init(&error)) << error;
    device_->beginFrame(window_->width(), window_->height());
  }
  void TearDown() override {
    // Every test doubles as a check that no GL call was rejected.
    if (device_ && device_->ready()) {
      EXPECT_EQ(device_->takeGlErrors(), "");
    }
    device_.reset();  // before the context goes
    window_.reset();
  }

  // Reads a whole target (0 = screen) top-down.
  std::vector<uint8_t> read(TargetHandle target = 0) {
    const glm::ivec2 size = device_->targetSize(target);
    std::vector<uint8_t> pixels;
    EXPECT_TRUE(device_->readPixels(target, 0, 0, size.x, size.y, pixels));
    readWidth_ = size.x;
    return pixels;
  }
  // Pixel (x, y from the top) of the last read().
  glm::ivec4 at(const std::vector<uint8_t>& pixels, int x, int y) const {
    const size_t i = (size_t(y) * size_t(readWidth_) + size_t(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
  }

  std::unique_ptr<Window> window_;
  std::unique_ptr<GfxDevice> device_;
  int readWidth_ = 0;
};

using GfxFixture = EachContext<GfxFixtureOn>;

// A colour in 0..1 as the 0..255 bytes the framebuffer holds.
inline glm::ivec3 bytes(glm::vec3 c) {
  return glm::ivec3(glm::round(glm::clamp(c, 0.0f, 1.0f) * 255.0f));
}

inline ::testing::AssertionResult colorNear(glm::ivec4 actual, glm::vec3 expected, int tolerance = 3) {
  const glm::ivec3 e = bytes(expected);
  const glm::ivec3 d = glm::abs(glm::ivec3(actual) - e);
  if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << actual.x << "," << actual.y << "," << actual.z
                                       << ") expected (" << e.x << "," << e.y << "," << e.z << ") +-"
                                       << tolerance;
}

// A scene with a camera at (0,0,4) looking down -Z at the origin, 60 degree
// vertical field of view, no fog, light travelling along -Z (so faces
// toward the camera are fully lit).
inline SceneDraw basicScene(float aspect = 1.0f) {
  SceneDraw s;
  s.cameraPos = glm::vec3(0.0f, 0.0f, 4.0f);
  s.view = glm::lookAt(s.cameraPos, glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
  s.proj = glm::perspective(glm::radians(60.0f), aspect, 0.1f, 100.0f);
  s.skyTop = glm::vec3(0.1f, 0.3f, 0.9f);
  s.skyHorizon = glm::vec3(0.9f, 0.9f, 0.7f);
  s.skyBottom = glm::vec3(0.3f, 0.25f, 0.2f);
  s.skyBlend = 0.4f;
  s.lightDir = glm::vec3(0.0f, 0.0f, -1.0f);
  s.lightColor = glm::vec3(0.6f);
  s.ambient = glm::vec3(0.2f);
  s.fogMode = FogMode::None;
  return s;
}

}  // namespace tr::test
