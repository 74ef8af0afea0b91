// The level's on-screen controls, pressed where the player sees them: in
// each steering scheme the pedals and that scheme's arrows or wheel hold
// their control, two at once, and the car answers.
#include <gtest/gtest.h>

#include "app/app.h"
#include "level/GameManager.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/virtual_controls.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "driving_fixture.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

class OnScreenControls : public DrivingLevel {
 protected:
  void load(bool wheel) { ASSERT_NO_FATAL_FAILURE(loadLevel(0, 1, wheel ? 0 : 1)); }
  // Window pixels (y down) of the centre of a HUD object.
  Vec2 centreOf(const std::string& path) {
    GameObject* o = UiSystem::findPath(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) return Vec2(-1);
    EXPECT_TRUE(o->activeInHierarchy()) << path;
    UiRect r = o->getComponent<RectTransform>()->rect();
    Vec2 c = r.center();
    return Vec2(c.x, 720 - c.y);
  }
};

TEST_F(OnScreenControls, ThePedalsAndArrowsHoldTheirControlsTogether) {
  load(false);
  const std::string base = "Canvas/HUD/DriveControls/";
  struct Case {
    const char* path;
    const char* control;
  };
  for (Case c : {Case{"Pedals/Gas", "accelerate"}, Case{"Pedals/Brake", "brake"}, Case{"ButtonControls/Left", "left"},
                 Case{"ButtonControls/Right", "right"}}) {
    SCOPED_TRACE(c.path);
    uint64_t id = Input::pressBegin(centreOf(base + c.path));
    frames(1);
    EXPECT_TRUE(VirtualControls::held(c.control));
    Input::pressEnd(id, centreOf(base + c.path));
    frames(1);
    EXPECT_FALSE(VirtualControls::held(c.control));
  }
  Input::pressBegin(centreOf(base + "Pedals/Gas"));
  frames(60);
  Input::pressBegin(centreOf(base + "ButtonControls/Right"));
  frames(5);
  EXPECT_GT(vc->throttle, 0.f);
  EXPECT_GT(vc->steer, 0.f) << "gas and the right arrow at once";
}

// One pointer (a mouse): let go of the gas and press an arrow at once,
// within one frame, as a quick hand does; the arrow holds from that frame.
TEST_F(OnScreenControls, APointerMovedFromThePedalToAnArrowWithinAFrameHoldsTheArrow) {
  load(false);
  const std::string base = "Canvas/HUD/DriveControls/";
  Vec2 gas = centreOf(base + "Pedals/Gas"), right = centreOf(base + "ButtonControls/Right");
  Input::setPointer(gas, true);
  frames(60);
  EXPECT_TRUE(VirtualControls::held("accelerate"));
  Input::setPointer(gas, false);
  Input::setPointer(right, false);
  Input::setPointer(right, true);
  frames(1);
  EXPECT_FALSE(VirtualControls::held("accelerate"));
  EXPECT_TRUE(VirtualControls::held("right"));
  frames(20);
  EXPECT_TRUE(VirtualControls::held("right"));
  EXPECT_GT(vc->steer, 0.f);
  Input::setPointer(right, false);
  frames(1);
  EXPECT_FALSE(VirtualControls::held("right"));
}

TEST_F(OnScreenControls, TheWheelTurnsWhileTheGasIsHeld) {
  load(true);
  const std::string base = "Canvas/HUD/DriveControls/";
  Vec2 wheel = centreOf(base + "WheelControls/SteeringWheel");
  Input::pressBegin(centreOf(base + "Pedals/Gas"));
  Input::setPointer(wheel, true);
  frames(1);
  Input::setPointer(wheel - Vec2(150, 0), true);
  frames(20);
  EXPECT_FLOAT_EQ(VirtualControls::wheel(), -1.f);
  EXPECT_GT(vc->throttle, 0.f);
  EXPECT_LT(vc->steer, 0.f);
}

}  // namespace
}  // namespace tr::test
