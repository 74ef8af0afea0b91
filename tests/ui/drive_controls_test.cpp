// The on-screen pedals and wheel follow their own presses: a pedal held by
// one finger while another turns the wheel, a mouse that lets go of the
// wheel and presses a pedal within one frame, presses that slide on or off
// a control, and presses that vanish with an input reset.
#include <gtest/gtest.h>

#include <memory>

#include "platform/input/input.h"
#include "platform/input/virtual_controls.h"
#include "platform/ui/button.h"
#include "platform/ui/drive_controls.h"
#include "platform/ui/ui_input_system.h"
#include "platform/ui/ui_system.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

// Window pixels, y down, on the default 1280 x 720 screen.
const Vec2 kGas{1170, 575}, kWheel{155, 565}, kEmpty{640, 360};

json rectAt(float x, float y, float w, float h) {
  return {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0.5, 0.5}},
          {"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}};
}

class DriveControls : public ::testing::Test {
 protected:
  void SetUp() override {
    Input::reset();
    VirtualControls::reset();
    json canvas = {{"name", "Canvas"},
                   {"components", {{{"type", "Canvas"}}}},
                   {"children",
                    {{{"name", "Gas"},
                      {"components",
                       {rectAt(kGas.x, 720 - kGas.y, 140, 200), {{"type", "Image"}}, {{"type", "Button"}},
                        {{"type", "DriveButton"}, {"control", "accelerate"}}}}},
                     {{"name", "Wheel"},
                      {"components",
                       {rectAt(kWheel.x, 720 - kWheel.y, 230, 230), {{"type", "Image"}}, {{"type", "Button"}},
                        {{"type", "SteeringWheel"}}}}}}}};
    t.writeScene("S", {{"objects", {canvas}}});
    t.setScenes({"S"});
    t.engine->addSystem(std::make_unique<UiInputSystem>());
    ASSERT_TRUE(t.engine->scenes().loadNow(0));
    t.frames(1);
    wheel = UiSystem::findPath("Canvas/Wheel")->getComponent<SteeringWheel>();
    ASSERT_NE(wheel, nullptr);
  }
  void TearDown() override {
    Input::reset();
    VirtualControls::reset();
  }
  // Runs frames as the window backend does: this frame's input, then the
  // next frame starts with its edges (began, ended) cleared.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      t.frames(1);
      Input::beginFrame();
    }
  }
  TestEngine t;
  SteeringWheel* wheel = nullptr;
};

TEST_F(DriveControls, APedalHeldByOneFingerWhileAnotherTurnsTheWheel) {
  Input::setPointer(kWheel, true);
  frames(1);
  uint64_t finger = Input::pressBegin(kGas);
  Input::setPointer(kWheel + Vec2(140, 0), true);
  frames(1);
  EXPECT_EQ(VirtualControls::throttle(), 1.f);
  EXPECT_FLOAT_EQ(wheel->value, 1.f) << "full lock for a full drag";
  Input::pressEnd(finger, kGas);
  frames(1);
  EXPECT_EQ(VirtualControls::throttle(), 0.f);
  EXPECT_FLOAT_EQ(wheel->value, 1.f) << "the wheel's own press still holds it";
  Input::setPointer(kWheel + Vec2(140, 0), false);
  frames(10);
  EXPECT_LT(wheel->value, 1.f) << "springs back once its press is lifted";
}

TEST_F(DriveControls, LettingGoOfTheWheelAndPressingThePedalInOneFrame) {
  Input::setPointer(kWheel, true);
  frames(1);
  Input::setPointer(kWheel - Vec2(70, 0), true);
  frames(1);
  EXPECT_FLOAT_EQ(wheel->value, -0.5f);
  // Mouse up on the wheel, down on the pedal, before the next frame.
  Input::setPointer(kWheel - Vec2(70, 0), false);
  Input::setPointer(kGas, true);
  frames(1);
  EXPECT_EQ(VirtualControls::throttle(), 1.f) << "the new press holds the pedal";
  EXPECT_FALSE(UiSystem::findPath("Canvas/Wheel")->getComponent<Button>()->pressed) << "the old press let go of its button";
  EXPECT_TRUE(UiSystem::findPath("Canvas/Gas")->getComponent<Button>()->pressed);
  EXPECT_LE(wheel->value, -0.4f) << "the wheel is not dragged to where the pointer went";
  frames(10);
  EXPECT_GT(wheel->value, -0.4f);
  EXPECT_LE(wheel->value, 0.f) << "it returns toward the centre, it does not swing right";
}

TEST_F(DriveControls, APressHoldsOnlyTheControlItBeganOn) {
  struct Case {
    const char* name;
    Vec2 from, to;
    float throttle;
  };
  for (Case c : {Case{"began elsewhere, slid onto the pedal", kEmpty, kGas, 0.f},
                 Case{"began on the pedal, slid off", kGas, kEmpty, 1.f}}) {
    SCOPED_TRACE(c.name);
    uint64_t id = Input::pressBegin(c.from);
    frames(1);
    Input::pressMove(id, c.to);
    frames(1);
    EXPECT_EQ(VirtualControls::throttle(), c.throttle);
    EXPECT_FLOAT_EQ(wheel->value, 0.f);
    Input::pressEnd(id, c.to);
    frames(1);
    EXPECT_EQ(VirtualControls::throttle(), 0.f);
  }
}

// A press that goes down on a control and moves off it before the next
// frame (a quick thumb, or a mouse released on the pedal and dragged on the
// wheel between two frames of a slow screen) still belongs to that control,
// and the wheel measures the drag from where the press went down.
TEST_F(DriveControls, APressThatBeganAndMovedWithinOneFrameKeepsItsControl) {
  struct Case {
    const char* name;
    Vec2 down, movedTo;
    float throttle, wheel;
  };
  for (Case c : {Case{"wheel dragged past its right edge", kWheel, kWheel + Vec2(150, 0), 0.f, 1.f},
                 Case{"wheel dragged past its left edge", kWheel, kWheel - Vec2(150, 0), 0.f, -1.f},
                 Case{"wheel dragged within it", kWheel, kWheel + Vec2(70, 0), 0.f, 0.5f},
                 Case{"pedal pressed and slid off", kGas, kEmpty, 1.f, 0.f},
                 Case{"pressed elsewhere and slid onto the wheel", kEmpty, kWheel, 0.f, 0.f}}) {
    SCOPED_TRACE(c.name);
    // Let go of the pedal and go down on the control in the same frame.
    Input::setPointer(kGas, true);
    frames(1);
    Input::setPointer(kGas, false);
    Input::setPointer(c.down, true);
    Input::setPointer(c.movedTo, true);
    frames(1);
    EXPECT_EQ(VirtualControls::throttle(), c.throttle);
    EXPECT_NEAR(wheel->value, c.wheel, 0.02f);
    Input::setPointer(c.movedTo, false);
    frames(60);  // the wheel back in the centre
  }
}

TEST_F(DriveControls, PressesGoneWithAnInputResetHoldNothing) {
  Input::pressBegin(kGas);
  Input::setPointer(kWheel, true);
  frames(1);
  Input::setPointer(kWheel + Vec2(70, 0), true);
  frames(1);
  ASSERT_EQ(VirtualControls::throttle(), 1.f);
  Input::reset();
  frames(1);
  EXPECT_EQ(VirtualControls::throttle(), 0.f);
  Input::pressBegin(kEmpty);  // a new press, possibly with a reused id, on nothing
  frames(1);
  EXPECT_EQ(VirtualControls::throttle(), 0.f);
  EXPECT_LT(wheel->value, 0.5f);
}

}  // namespace
}  // namespace tr::test
