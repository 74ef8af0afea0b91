// The level driven by SDL touch events, as a phone sends them, read by the
// window's input pump (hidden window on the off-screen driver): two fingers
// at once hold the gas while the wheel turns, a finger that slides off the
// gas keeps it until lifted (as a thumb drifting on a pedal does), a tap on
// the pause button opens the pause panel, and tilt follows the
// accelerometer's updates while the keys still steer.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "driving_fixture.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/input/sdl_input.h"
#include "platform/input/virtual_controls.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_input_system.h"
#include "platform/ui/ui_system.h"
#include "platform/window/render_system.h"
#include "state/ControlScheme.h"
#include "support/offscreen_renderer.h"

namespace tr::test {
namespace {

const std::string kHud = "Canvas/HUD/DriveControls/";

class TouchDriving : public DrivingLevel {
 protected:
  void SetUp() override {
    DrivingLevel::SetUp();
    std::string why;
    auto renderer = openOffscreenRenderer(320, 180, &why);
    ASSERT_TRUE(renderer) << why;
    renderer_ = renderer.get();
    t.engine->addSystem(std::move(renderer));  // first: its pump feeds Input
    t.engine->addSystem(std::make_unique<UiInputSystem>());  // then taps reach buttons
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  void load(int controlSelected) { ASSERT_NO_FATAL_FAILURE(loadLevel(0, 1, controlSelected)); }
  // The centre of a UI object, 0..1 of the window as SDL's finger events
  // give positions (canvas 1280 x 720, y up).
  Vec2 at(const std::string& path) {
    GameObject* o = UiSystem::findPath(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) return Vec2(-1);
    EXPECT_TRUE(o->activeInHierarchy()) << path;
    const Vec2 c = o->getComponent<RectTransform>()->rect().center();
    return Vec2(c.x / 1280.f, 1.f - c.y / 720.f);
  }
  void finger(uint32_t type, SDL_FingerID id, Vec2 p) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = p.x;
    e.tfinger.y = p.y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void step(int n) { t.frames(n); }

  RenderSystem* renderer_ = nullptr;
};

TEST_F(TouchDriving, TwoFingersHoldTheGasWhileTheWheelTurns) {
  load(0);
  const Vec2 gas = at(kHud + "Pedals/Gas"), wheel = at(kHud + "WheelControls/SteeringWheel");
  finger(SDL_FINGERDOWN, 1, gas);
  finger(SDL_FINGERDOWN, 2, wheel);
  step(2);
  finger(SDL_FINGERMOTION, 2, wheel - Vec2(150.f / 1280.f, 0));
  step(20);
  EXPECT_TRUE(VirtualControls::held("accelerate"));
  EXPECT_FLOAT_EQ(VirtualControls::wheel(), -1.f);
  EXPECT_GT(vc->throttle, 0.f);
  EXPECT_LT(vc->steer, 0.f) << "gas and wheel at once";

  finger(SDL_FINGERUP, 2, wheel - Vec2(150.f / 1280.f, 0));
  step(30);
  EXPECT_TRUE(VirtualControls::held("accelerate")) << "lifting the wheel finger leaves the gas finger down";
  EXPECT_FLOAT_EQ(VirtualControls::wheel(), 0.f) << "the wheel springs back";
  finger(SDL_FINGERUP, 1, gas);
  step(2);
  EXPECT_FALSE(VirtualControls::held("accelerate"));
}

TEST_F(TouchDriving, AFingerSlidingOffTheGasKeepsItUntilLifted) {
  load(1);
  const Vec2 gas = at(kHud + "Pedals/Gas");
  finger(SDL_FINGERDOWN, 7, gas);
  step(2);
  finger(SDL_FINGERMOTION, 7, Vec2(0.5f, 0.5f));
  step(2);
  EXPECT_TRUE(VirtualControls::held("accelerate"));
  EXPECT_FALSE(VirtualControls::held("brake"));
  finger(SDL_FINGERUP, 7, Vec2(0.5f, 0.5f));
  step(2);
  EXPECT_FALSE(VirtualControls::held("accelerate"));
}

TEST_F(TouchDriving, ATapOnThePauseButtonOpensThePausePanel) {
  load(0);
  const Vec2 p = at("Canvas/HUD/Pause");
  finger(SDL_FINGERDOWN, 3, p);
  step(1);
  finger(SDL_FINGERUP, 3, p);
  step(2);
  ASSERT_NE(GameManager::Instance->LevelPasuePanel.get(), nullptr);
  EXPECT_TRUE(GameManager::Instance->LevelPasuePanel->activeSelf());
}

TEST_F(TouchDriving, TiltFollowsTheAccelerometerAndTheKeysStillSteer) {
  load(2);
  EXPECT_FALSE(Input::accelerometerPresent()) << "no accelerometer on this machine";
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.windowID = renderer_->window().id();
  key.key.state = SDL_PRESSED;
  key.key.keysym.sym = SDLK_LEFT;
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  step(20);
  EXPECT_LT(vc->steer, 0.f) << "without an accelerometer the keys still steer the tilt scheme";
  key.type = SDL_KEYUP;
  key.key.state = SDL_RELEASED;
  ASSERT_EQ(SDL_PushEvent(&key), 1);
  step(1);
  SdlInput probe;
  probe.useAccelerometer(42);
  // The device tipped so its screen's right edge goes down: +y in SDL's
  // portrait axes.
  SDL_Event e{};
  e.type = SDL_SENSORUPDATE;
  e.sensor.which = 42;
  e.sensor.data[0] = 6.0f;
  e.sensor.data[1] = 4.9f;
  e.sensor.data[2] = 5.0f;
  SdlInput::Result r;
  probe.handle(e, renderer_->window(), r);
  EXPECT_TRUE(Input::accelerometerPresent());
  EXPECT_NEAR(Input::acceleration().x, 0.5f, 0.01f);
  EXPECT_LT(Input::acceleration().y, 0.f) << "gravity points down the screen";
  e.sensor.which = 41;  // another sensor's update
  e.sensor.data[1] = -9.8f;
  probe.handle(e, renderer_->window(), r);
  EXPECT_NEAR(Input::acceleration().x, 0.5f, 0.01f);
}

TEST(LandscapeTilt, HeldUprightReadsGravityDownTheScreen) {
  const float upright[3] = {SDL_STANDARD_GRAVITY, 0, 0};
  const Vec3 t = SdlInput::landscapeTilt(upright);
  EXPECT_NEAR(t.x, 0.f, 1e-6f);
  EXPECT_NEAR(t.y, -1.f, 1e-6f);
  EXPECT_NEAR(t.z, 0.f, 1e-6f);
}

}  // namespace
}  // namespace tr::test
