#include <gtest/gtest.h>

#include <cmath>

#include "physics/physics_scene.h"
#include "platform/physics/autopilot.h"

namespace tr::test {
namespace {

// A kinematic bicycle model on the ground plane: enough to close the loop
// around the autopilot without any physics engine.
struct ToyCar {
  glm::vec3 pos{0.0f};
  float yaw = 0.0f;  // 0 faces -Z; positive turns left (about +Y)
  float speed = 0.0f;

  glm::vec3 forward() const { return glm::vec3(-std::sin(yaw), 0.0f, -std::cos(yaw)); }
  void drive(const DriveInput& in, const AutopilotSettings& s, float dt) {
    float accel = in.brake ? -8.0f * (speed > 0 ? 1.0f : 0.0f) : in.throttle * 4.0f;
    speed = std::max(0.0f, speed + (accel - 0.002f * speed * speed) * dt);
    float steerAngle = in.steer * s.maxSteer;
    yaw -= speed * std::tan(steerAngle) / s.wheelBase * dt;  // steer > 0 turns right
    pos += forward() * speed * dt;
  }
};

TEST(Autopilot, EmptyRouteIsFinishedAndBrakes) {
  Autopilot p;
  EXPECT_TRUE(p.finished());
  DriveInput in = p.update(glm::vec3(0), glm::vec3(0, 0, -1), 5.0f, kDt);
  EXPECT_TRUE(in.brake);
  EXPECT_EQ(in.throttle, 0.0f);
  EXPECT_EQ(in.steer, 0.0f);
}

struct SteerCase {
  const char* name;
  glm::vec3 target;
  float sign;  // expected sign of steer; 0 = straight
};

class AutopilotSteer : public ::testing::TestWithParam<SteerCase> {};

TEST_P(AutopilotSteer, SteersTowardTheRoute) {
  AutopilotSettings s;
  s.steerRate = 1000.0f;  // no rate limit: look at the raw choice
  Autopilot p(s);
  p.setRoute({GetParam().target});
  // Car at the origin facing -Z, already rolling.
  DriveInput in = p.update(glm::vec3(0), glm::vec3(0, 0, -1), 10.0f, kDt);
  float sign = GetParam().sign;
  if (sign == 0.0f) {
    EXPECT_NEAR(in.steer, 0.0f, 1e-6f);
  } else {
    EXPECT_GT(in.steer * sign, 0.05f);
  }
  EXPECT_FALSE(p.finished());
}

INSTANTIATE_TEST_SUITE_P(Cases, AutopilotSteer,
                         ::testing::Values(SteerCase{"ahead", {0, 0, -50}, 0.0f},
                                           SteerCase{"ahead_right", {20, 0, -50}, 1.0f},
                                           SteerCase{"ahead_left", {-20, 0, -50}, -1.0f},
                                           SteerCase{"behind_right", {5, 0, 50}, 1.0f},
                                           SteerCase{"behind_left", {-5, 0, 50}, -1.0f}),
                         [](const ::testing::TestParamInfo<SteerCase>& i) { return std::string(i.param.name); });

TEST(Autopilot, TargetBehindGivesFullLock) {
  AutopilotSettings s;
  s.steerRate = 1000.0f;
  Autopilot p(s);
  p.setRoute({{3, 0, 40}});
  EXPECT_FLOAT_EQ(p.update(glm::vec3(0), glm::vec3(0, 0, -1), 5.0f, kDt).steer, 1.0f);
}

TEST(Autopilot, SteeringChangesAtALimitedRate) {
  Autopilot p;  // 3 units per second
  p.setRoute({{-30, 0, -5}});
  DriveInput in = p.update(glm::vec3(0), glm::vec3(0, 0, -1), 10.0f, 0.02f);
  EXPECT_NEAR(in.steer, -0.06f, 1e-5f);
  in = p.update(glm::vec3(0), glm::vec3(0, 0, -1), 10.0f, 0.02f);
  EXPECT_NEAR(in.steer, -0.12f, 1e-5f);
}

TEST(Autopilot, AdvancesWhenWithinTheRadius) {
  Autopilot p;
  p.setRoute({{0, 0, -10}, {0, 0, -30}, {10, 0, -40}});
  p.update(glm::vec3(0), glm::vec3(0, 0, -1), 0.0f, kDt);
  EXPECT_EQ(p.nextIndex(), 0u);
  p.update(glm::vec3(0, 0, -6.5f), glm::vec3(0, 0, -1), 5.0f, kDt);  // 3.5 m from point 0
  EXPECT_EQ(p.nextIndex(), 1u);
  p.update(glm::vec3(1, 0, -27), glm::vec3(0, 0, -1), 5.0f, kDt);
  EXPECT_EQ(p.nextIndex(), 2u);
  DriveInput last = p.update(glm::vec3(9, 0, -38), glm::vec3(0, 0, -1), 1.0f, kDt);
  EXPECT_TRUE(p.finished());
  EXPECT_TRUE(last.brake);
  p.setRoute({{0, 0, -10}});
  EXPECT_EQ(p.nextIndex(), 0u);
  EXPECT_FALSE(p.finished());
}

TEST(Autopilot, SlowsDownForASharpCorner) {
  Autopilot straight, corner;
  straight.setRoute({{0, 0, -25}, {0, 0, -200}});
  corner.setRoute({{0, 0, -25}, {80, 0, -25}});  // 90 degrees right
  const glm::vec3 pos(0), fwd(0, 0, -1);
  DriveInput s = straight.update(pos, fwd, 19.0f, kDt);
  DriveInput c = corner.update(pos, fwd, 19.0f, kDt);
  EXPECT_FALSE(s.brake);
  EXPECT_GT(s.throttle, 0.0f);
  EXPECT_TRUE(c.brake) << "19 m/s is far too fast 25 m before a right angle";
  // A gentle bend costs less speed than the right angle.
  Autopilot gentle;
  gentle.setRoute({{0, 0, -25}, {20, 0, -100}});
  DriveInput g = gentle.update(pos, fwd, 15.0f, kDt);
  EXPECT_FALSE(g.brake);
}

TEST(Autopilot, DrivesARouteToTheEndAndStops) {
  AutopilotSettings s;
  s.targetSpeed = 15.0f;
  Autopilot p(s);
  std::vector<glm::vec3> route = {{0, 0, -60}, {40, 0, -100}, {100, 0, -100}, {100, 0, 0}, {20, 0, 20}};
  p.setRoute(route);
  ToyCar car;
  float topSpeed = 0.0f;
  int t = 0;
  for (; t < 6000 && !(p.finished() && car.speed < 0.1f); ++t) {
    DriveInput in = p.update(car.pos, car.forward(), car.speed, kDt);
    car.drive(in, s, kDt);
    topSpeed = std::max(topSpeed, car.speed);
  }
  EXPECT_TRUE(p.finished());
  EXPECT_LT(t, 6000);
  EXPECT_LT(glm::length(car.pos - route.back()), 8.0f);
  EXPECT_GT(topSpeed, 12.0f);
  EXPECT_LT(topSpeed, 16.5f);
}

TEST(Autopilot, SameInputsSameOutputs) {
  std::vector<glm::vec3> route = {{10, 0, -50}, {-30, 0, -80}, {0, 0, -150}};
  Autopilot a, b;
  a.setRoute(route);
  b.setRoute(route);
  ToyCar ca, cb;
  for (int i = 0; i < 1500; ++i) {
    DriveInput ia = a.update(ca.pos, ca.forward(), ca.speed, kDt);
    DriveInput ib = b.update(cb.pos, cb.forward(), cb.speed, kDt);
    ASSERT_EQ(ia.throttle, ib.throttle);
    ASSERT_EQ(ia.steer, ib.steer);
    ASSERT_EQ(ia.brake, ib.brake);
    ca.drive(ia, a.settings(), kDt);
    cb.drive(ib, b.settings(), kDt);
  }
}

TEST(Autopilot, DrivesTheRealCarAroundABlock) {
  PhysicsWorld w;
  addRoadTiles(w, 10, 10, 20.0f);  // 200 x 200 m, x in [-100, 100], z in [-190, 10]
  Car car = addCar(w, glm::vec3(0, kCarRideHeight, 0));
  AutopilotSettings s;
  s.targetSpeed = 18.0f;
  s.maxSteer = kCarMaxSteer;
  Autopilot p(s);
  std::vector<glm::vec3> route = {{0, 0, -80}, {60, 0, -140}, {80, 0, -60}, {40, 0, -20}, {-40, 0, -30}};
  p.setRoute(route);
  int t = 0;
  for (; t < 5000 && !p.finished(); ++t) {
    glm::vec3 pos;
    glm::quat q;
    w.pose(car.body, pos, q);
    DriveInput in = p.update(pos, q * glm::vec3(0, 0, -1), w.vehicleSpeed(car.vehicle), kDt);
    w.setVehicleControls(car.vehicle, in.throttle * kCarMaxEngineForce, in.brake ? kCarMaxBrakeForce : 0.0f,
                         in.steer * kCarMaxSteer);
    w.step(kDt);
    ASSERT_GT(position(w, car.body).y, 0.3f) << "left the road at step " << t;
  }
  EXPECT_TRUE(p.finished());
  EXPECT_LT(glm::length(position(w, car.body) - route.back()), 10.0f);
}

}  // namespace
}  // namespace tr::test
