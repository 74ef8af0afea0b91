// Getting a car that left the road back on it, on the real level scene
// with physics: R puts it at the last route point it passed, facing along
// the route, at rest; a car stuck for 3 s shows the hint that says so; and
// the route guide counts down along the road to the finish all the way,
// also on a level whose road passes near itself.
#include <gtest/gtest.h>

#include <cmath>

#include "driving_fixture.h"
#include "level/CarRecovery.h"
#include "level/RouteGuide.h"
#include "platform/core/world.h"
#include "platform/physics/rigid_body.h"
#include "state/game_session.h"

namespace tr::test {
namespace {

Vec3 flatDir(Vec3 v) { return glm::normalize(Vec3(v.x, 0, v.z)); }

class Recovery : public DrivingLevel {
 protected:
  CarRecovery& recovery() { return *t.world().findObjectOfType<CarRecovery>(); }
  RigidBody& body() { return *car->getComponent<RigidBody>(); }
  void placeAt(Vec3 p, Vec3 facing) {
    body().moveTo(p, glm::quatLookAtLH(flatDir(facing), kUp));
    body().setVelocity(Vec3(0));
    body().setAngularVelocity(Vec3(0));
  }
  void pressR() {
    Input::setKey(Key::R, true);
    frames(1);
    Input::setKey(Key::R, false);
  }
};

TEST_F(Recovery, RPutsTheCarAtTheLastRoutePointPassedFacingAlongTheRouteAtRest) {
  ASSERT_NO_FATAL_FAILURE(loadLevel(0, 1));
  ASSERT_NE(t.world().findObjectOfType<CarRecovery>(), nullptr);
  const std::vector<Vec3> route = vc->route();
  ASSERT_GE(route.size(), 8u);
  // Drive along the route to point 5, one point at a time, as a car would.
  for (size_t k = 1; k <= 5; ++k) {
    placeAt(route[k], route[k + 1] - route[k]);
    frames(3);
  }
  ASSERT_EQ(recovery().lastPassed(), 5u);
  // Off the road, sideways, rolling.
  Vec3 side = glm::cross(kUp, flatDir(route[6] - route[5]));
  placeAt(route[5] + side * 15.f + Vec3(0, 0.5f, 0), side);
  body().setVelocity(side * 4.f);
  frames(2);
  pressR();
  EXPECT_LT(glm::length(Vec3(car->transform().position() - route[5]) * Vec3(1, 0, 1)), 0.5f);
  EXPECT_GT(glm::dot(flatDir(car->transform().forward()), flatDir(route[6] - route[5])), 0.99f) << "along the route";
  EXPECT_LT(glm::length(body().velocity()), 0.5f) << "at rest";
  EXPECT_EQ(recovery().recoveries(), 1);
}

TEST_F(Recovery, AStuckCarShowsTheHintAfterThreeSecondsAndRClearsIt) {
  ASSERT_NO_FATAL_FAILURE(loadLevel(0, 1));
  GameObject* hint = recovery().stuckHint.get();
  ASSERT_NE(hint, nullptr);
  EXPECT_FALSE(hint->activeSelf());
  frames(200);
  EXPECT_FALSE(hint->activeSelf()) << "standing still without asking to drive is not stuck";
  body().setKinematic(true);  // held fast, as by a wall it is nosed into
  Input::setKey(Key::Up, true);
  frames(140);
  EXPECT_FALSE(hint->activeSelf()) << "2.8 s";
  frames(15);
  EXPECT_TRUE(hint->activeSelf()) << "3.1 s";
  Input::setKey(Key::Up, false);
  frames(100);
  EXPECT_TRUE(hint->activeSelf()) << "still up 2 s after the gas is let go: a thumb lifted off the pedal can tap it";
  body().setKinematic(false);
  pressR();
  EXPECT_FALSE(hint->activeSelf());
}

TEST_F(Recovery, TheStuckHintGoesWhenTheCarDrivesOffAndItsTapPutsTheCarBack) {
  ASSERT_NO_FATAL_FAILURE(loadLevel(0, 1));
  GameObject* hint = recovery().stuckHint.get();
  ASSERT_NE(hint, nullptr);
  body().setKinematic(true);
  Input::setKey(Key::Up, true);
  frames(160);
  ASSERT_TRUE(hint->activeSelf());
  body().setKinematic(false);
  frames(150);  // the car gets free and drives on
  EXPECT_FALSE(hint->activeSelf()) << "moving again";
  Input::setKey(Key::Up, false);
  // Stuck again; the hint's own button (a tap) puts the car back.
  body().setKinematic(true);
  Input::setKey(Key::Up, true);
  frames(160);
  ASSERT_TRUE(hint->activeSelf());
  Input::setKey(Key::Up, false);
  body().setKinematic(false);
  int before = recovery().recoveries();
  recovery().Recover();
  EXPECT_EQ(recovery().recoveries(), before + 1);
  EXPECT_FALSE(hint->activeSelf());
}

// A car that went round the finish gate over the grass has passed the
// route's last points without crossing the line; R puts it back on the road
// before the line, facing it, and the race is not won for it.
TEST_F(Recovery, RNeverPutsTheCarOnOrPastTheFinishLine) {
  for (int mode : {0, 3}) {
    SCOPED_TRACE(mode);
    ASSERT_NO_FATAL_FAILURE(loadLevel(mode, 1));
    const std::vector<Vec3> route = vc->route();
    ASSERT_GE(route.size(), 6u);
    Vec3 on = flatDir(route.back() - route[route.size() - 2]);
    Vec3 side = glm::cross(kUp, on);
    for (size_t k = 0; k < route.size(); ++k) {
      Vec3 next = k + 1 < route.size() ? route[k + 1] : route[k] + on;
      // Beside the road's last stretch, out of the gate's reach.
      placeAt(route[k] + (k + 4 >= route.size() ? side * 8.f : Vec3(0)), next - route[k]);
      frames(2);
    }
    ASSERT_FALSE(GameSession::current().levelComplete) << "the car went round the gate";
    ASSERT_GE(recovery().lastPassed(), route.size() - 2) << "the last points count as passed";
    pressR();
    frames(50);
    EXPECT_FALSE(GameSession::current().levelComplete) << "put back onto the line";
    auto* guide = t.world().findObjectOfType<RouteGuide>();
    ASSERT_NE(guide, nullptr);
    EXPECT_GT(guide->metresLeft(), 8.f) << "put back short of the line";
    EXPECT_LT(std::abs(guide->arrowDegrees()), 60.f) << "facing the finish";
  }
}

// Mode 0's level 41, where the guide read "0 m" at the road's closed end
// past the finish: the distance falls steadily along the road, and past
// the finish the guide points back at it with the way back to go.
TEST_F(Recovery, TheRouteGuideCountsDownToTheFinishAndPointsBackFromTheDeadEndPastIt) {
  ASSERT_NO_FATAL_FAILURE(loadLevel(0, 41));
  auto* guide = t.world().findObjectOfType<RouteGuide>();
  ASSERT_NE(guide, nullptr);
  const std::vector<Vec3> route = vc->route();
  ASSERT_GE(route.size(), 8u);
  float before = 1e9f, along = 0;
  for (size_t k = 0; k + 1 < route.size() && guide->finishAlong() - along > 6; ++k) {
    SCOPED_TRACE(k);
    along += glm::length(Vec3(route[k + 1] - route[k]) * Vec3(1, 0, 1));
    placeAt(route[k], route[k + 1] - route[k]);
    frames(2);
    float left = guide->metresLeft();
    EXPECT_LE(left, before + 1.f) << "the distance does not jump up along the road";
    EXPECT_GT(left, 1.f) << "a way still to go before the finish";
    EXPECT_LT(std::abs(guide->arrowDegrees()), 60.f) << "the arrow points along the road";
    before = left;
  }
  ASSERT_NO_FATAL_FAILURE(loadLevel(0, 41));
  guide = t.world().findObjectOfType<RouteGuide>();
  // Round the finish gate over the grass, into the closed end beyond it, facing on.
  Vec3 on = flatDir(route.back() - route[route.size() - 2]);
  Vec3 side = glm::cross(kUp, on);
  placeAt(route[route.size() - 3] + side * 9.f, on);
  frames(2);
  placeAt(route[route.size() - 2] + side * 9.f, on);
  frames(2);
  placeAt(route.back() - on * 2.f, on);  // the road's closed end
  frames(5);
  EXPECT_FALSE(GameSession::current().levelComplete);
  EXPECT_GT(guide->metresLeft(), 15.f) << "the way back to the finish, not 0 m";
  EXPECT_GT(std::abs(guide->arrowDegrees()), 150.f) << "the arrow points back at the finish";
}

}  // namespace
}  // namespace tr::test
