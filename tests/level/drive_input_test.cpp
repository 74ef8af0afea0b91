// The real level scene with physics, driven as a player would: the keyboard
// through the player's input source (eased steering that returns), the car
// put back on the road when it falls out of the world, and the back key.
#include <gtest/gtest.h>
#include "state/game_session.h"

#include "app/app.h"
#include "level/CarRecovery.h"
#include "level/GameManager.h"
#include "level/PlayerCarInput.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/virtual_controls.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/ui_system.h"
#include "driving_fixture.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

// Writes axes and keys into the shared Input state and reads the outcome at the car: its
// controller, its transform and its body. SetUp clears the input through the base class, loads
// level 1 of mode 0 and keeps the scene's PlayerCarInput for the steering tests. An axis keeps its
// value over the frames until a test sets it again, so a test lets go by writing 0. One frame is
// 0.02 s, and the waits in the tests are counted in such frames.
class DriveInput : public DrivingLevel {
 protected:
  void SetUp() override {
    DrivingLevel::SetUp();
    // loadLevel's own asserts end only loadLevel; this wrapper ends SetUp as well, so nothing is
    // looked up in a level that failed to load.
    ASSERT_NO_FATAL_FAILURE(loadLevel(0, 1));
    input = t.world().findObjectOfType<PlayerCarInput>();
    ASSERT_NE(input, nullptr);
  }
  void hold(Key k, bool on) { Input::setKey(k, on); }
  PlayerCarInput* input = nullptr;
};

TEST_F(DriveInput, TheKeyboardDrivesTheCarThroughItsInputSource) {
  // Position and heading are kept from before the drive, so the dot product counts metres gained
  // along the first heading and ignores sideways drift.
  Vec3 start = car->transform().position(), ahead = car->transform().forward();
  Input::setAxis("Vertical", 1);
  t.frames(100);  // 2 s of gas
  EXPECT_EQ(vc->throttle, 1.f);
  EXPECT_GT(glm::dot(car->transform().position() - start, ahead), 8.f) << "it drove forward";
  Input::setAxis("Vertical", -1);
  t.frames(5);
  EXPECT_TRUE(vc->brake) << "the reverse key brakes while the car rolls forward";
  EXPECT_EQ(vc->throttle, 0.f);
}

TEST_F(DriveInput, SteeringEasesInAndReturnsWhenLetGo) {
  Input::setAxis("Horizontal", 1);
  t.frames(1);
  EXPECT_GT(input->steerValue(), 0.f);
  EXPECT_LT(input->steerValue(), 0.2f) << "not full lock at once";
  t.frames(25);  // 0.5 s
  EXPECT_FLOAT_EQ(input->steerValue(), 1.f);
  Input::setAxis("Horizontal", 0);
  t.frames(3);
  EXPECT_GT(input->steerValue(), 0.f) << "it returns, it does not snap";
  t.frames(12);
  EXPECT_FLOAT_EQ(input->steerValue(), 0.f) << "back in the centre within 0.3 s";
  EXPECT_FLOAT_EQ(vc->steer, 0.f);
}

TEST_F(DriveInput, TheLockNarrowsWithSpeed) {
  Input::setAxis("Horizontal", 1);
  t.frames(30);
  float standing = vc->steer;
  // The wheel is let go before the gas so that the car gathers speed straight on for 2.4 s. The
  // second full turn is then taken at speed, which the check above 8 makes sure of.
  Input::setAxis("Horizontal", 0);
  Input::setAxis("Vertical", 1);
  t.frames(120);
  Input::setAxis("Horizontal", 1);
  t.frames(30);
  EXPECT_GT(vc->currentSpeed(), 8.f);
  EXPECT_LT(vc->steer, standing * 0.6f) << "less lock at speed";
}

TEST_F(DriveInput, TheAutopilotIsTheSourceWhileItDrives) {
  Input::setAxis("Vertical", -1);
  vc->autopilot = true;
  t.frames(40);
  EXPECT_GT(vc->throttle, 0.f) << "the player's reverse key does not reach the car";
}

TEST_F(DriveInput, ACarBelowTheWorldIsPutBackOnTheRoadAndTheLevelGoesOn) {
  auto* recovery = t.world().findObjectOfType<CarRecovery>();
  ASSERT_NE(recovery, nullptr);
  Input::setAxis("Vertical", 1);
  // The drive must come first: close to the start, a car put back at the spawn would pass the
  // distance check too.
  t.frames(120);
  Input::setAxis("Vertical", 0);
  size_t passed = recovery->lastPassed();
  EXPECT_GT(passed, 0u) << "it came some way along the route";
  Vec3 before = car->transform().position();
  car->getComponent<RigidBody>()->moveTo(before + Vec3(0, -40, 0), car->transform().rotation());
  t.frames(3);
  EXPECT_EQ(recovery->recoveries(), 1);
  Vec3 p = car->transform().position();
  EXPECT_GT(p.y, -1.f) << "back on the road";
  EXPECT_LT(glm::length(Vec2(p.x - before.x, p.z - before.z)), 30.f) << "near where it was, not at the start";
  EXPECT_LT(glm::length(car->getComponent<RigidBody>()->velocity()), 1.f);
  // In this second a car in free fall would drop about 4.9 m, well below the limit of -1.
  t.frames(50);
  EXPECT_GT(car->transform().position().y, -1.f) << "and it stays on the road";
  EXPECT_FALSE(GameSession::current().levelFail);
  EXPECT_FALSE(UiSystem::findPath("Canvas/LevelFailedPanel")->activeInHierarchy());
}

TEST_F(DriveInput, BackPausesAndBackAgainResumes) {
  GameObject* pause = UiSystem::findPath("Canvas/LevelPausePanel");
  // One press as the window's input pump delivers it: down for one frame.
  auto back = [&] {
    hold(Key::Escape, true);
    t.frames(1);
    // Clears the press before the second frame, which would otherwise see Escape go down again and
    // could undo the pause.
    Input::beginFrame();
    hold(Key::Escape, false);
    t.frames(1);
  };
  back();
  EXPECT_TRUE(pause->activeInHierarchy());
  EXPECT_TRUE(car->getComponent<RigidBody>()->isKinematic);
  back();
  EXPECT_FALSE(pause->activeInHierarchy());
  EXPECT_FALSE(car->getComponent<RigidBody>()->isKinematic);
  // The assert makes sure that the complete panel is still down 0.2 s after the finish. Back is
  // tried in that gap, and again 2 s later with the panel up.
  GameManager::Instance->LevelComplete();
  t.frames(10);
  ASSERT_FALSE(UiSystem::findPath("Canvas/LevelCompletePanel")->activeInHierarchy());
  back();
  EXPECT_FALSE(pause->activeInHierarchy()) << "no pause while the finish fireworks play";
  t.frames(100);
  ASSERT_TRUE(UiSystem::findPath("Canvas/LevelCompletePanel")->activeInHierarchy());
  back();
  EXPECT_FALSE(pause->activeInHierarchy()) << "no pause over the complete panel";
}

}  // namespace
}  // namespace tr::test
