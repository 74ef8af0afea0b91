/*
 * Drives the preset car in a PhysicsWorld and checks how it settles, accelerates, steers, brakes,
 * coasts and recovers. VehicleGround repeats one long straight run on four kinds of ground, while
 * VehicleTest starts its tests with a settled car on a wide tiled road. Controls stay in force
 * over the following steps, so a test sets them once, steps many times and then reads pose and
 * speed. Forward is -Z and right is +X, so driving ahead makes z fall.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "physics/physics_scene.h"

namespace tr::test {
namespace {

// The y of this vector is the cosine of the tilt: 1 when upright, 0 on its side, -1 on its roof.
glm::vec3 up(const PhysicsWorld& w, BodyId id) { return rotation(w, id) * glm::vec3(0, 1, 0); }
glm::vec3 forward(const PhysicsWorld& w, BodyId id) { return rotation(w, id) * glm::vec3(0, 0, -1); }

// A vehicle with no wheels, such as a removed one, also gives true, so the wheel count needs its
// own check where that matters.
bool allWheelsDown(const PhysicsWorld& w, VehicleId v) {
  for (int i = 0; i < w.wheelCount(v); ++i)
    if (!w.wheelInContact(v, i)) return false;
  return true;
}

// Flat plane of triangles, size x size, at y = 0.
ShapeDesc meshGround(float size) {
  ShapeDesc s;
  s.kind = ShapeKind::Mesh;
  float h = size / 2;
  s.meshVertices = {{-h, 0, -h}, {h, 0, -h}, {-h, 0, h}, {h, 0, h}};
  // Both triangles are wound so that their normals point up, towards the car.
  s.meshIndices = {0, 2, 1, 1, 2, 3};
  return s;
}

enum class Ground { Tiles10, Tiles20, HugeBox, Mesh };

struct GroundCase {
  const char* name;
  Ground ground;
};

class VehicleGround : public ::testing::TestWithParam<GroundCase> {
 protected:
  PhysicsWorld world;
  void SetUp() override {
    switch (GetParam().ground) {
      // Covers x from -15 to 15 and z from 5 down to -395, with a seam every 10 m to roll over.
      case Ground::Tiles10: addRoadTiles(world, 3, 40, 10.0f); break;
      case Ground::Tiles20: addRoadTiles(world, 1, 20, 20.0f); break;
      case Ground::HugeBox: addBox(world, glm::vec3(0, -0.5f, -900), glm::vec3(50, 0.5f, 1000)); break;
      case Ground::Mesh: {
        BodyDesc d;
        d.shapes.push_back(meshGround(1000.0f));
        world.addBody(d);
        break;
      }
    }
  }
};

TEST_P(VehicleGround, SettlesThenDrivesForwardWithoutFallingThrough) {
  Car car = addCar(world, glm::vec3(0, 1.2f, 0));
  ASSERT_NE(car.vehicle, 0u);
  EXPECT_EQ(world.wheelCount(car.vehicle), 4);
  float lowest = 10.0f, lastMove = 0.0f;
  for (int i = 0; i < 100; ++i) {
    float before = position(world, car.body).y;
    world.step(kDt);
    float y = position(world, car.body).y;
    lowest = std::min(lowest, y);
    // Only the last 20 steps count, so the bounce of the first 1.6 s is allowed and any movement
    // left after it is not.
    if (i >= 80) lastMove = std::max(lastMove, std::fabs(y - before));
  }
  // Settled on its springs, not bouncing, not on its belly.
  EXPECT_NEAR(position(world, car.body).y, kCarRideHeight, 0.02f);
  // Catches a car that sank deep on landing and came back up, which the final height alone would
  // hide.
  EXPECT_GT(lowest, kCarRideHeight - 0.1f);
  EXPECT_LT(lastMove, 1e-4f);
  EXPECT_TRUE(allWheelsDown(world, car.vehicle));
  EXPECT_NEAR(world.vehicleSpeed(car.vehicle), 0.0f, 0.01f);

  world.setVehicleControls(car.vehicle, kCarMaxEngineForce, 0.0f, 0.0f);
  for (int i = 0; i < 750; ++i) {  // 15 s
    world.step(kDt);
    // Checked on each step, so a wheel that drops into a seam for a moment fails here with the
    // step number.
    ASSERT_GT(position(world, car.body).y, kCarRideHeight - 0.1f) << "step " << i;
    ASSERT_TRUE(allWheelsDown(world, car.vehicle)) << "step " << i;
  }
  glm::vec3 p = position(world, car.body);
  float speed = world.vehicleSpeed(car.vehicle);
  EXPECT_GT(speed, 20.0f);
  EXPECT_LT(speed, 30.0f);
  EXPECT_LT(p.z, -250.0f);  // forward is -Z
  // Nothing steers, so a sideways drift could only come from the ground contacts or the vehicle
  // itself.
  EXPECT_NEAR(p.x, 0.0f, 0.05f);
  EXPECT_GT(up(world, car.body).y, 0.999f);
}

// The last argument turns the case name into the end of the test name. GoogleTest accepts only
// letters, digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(Grounds, VehicleGround,
                         ::testing::Values(GroundCase{"tiles_10m", Ground::Tiles10},
                                           GroundCase{"tiles_20m", Ground::Tiles20},
                                           GroundCase{"one_huge_box", Ground::HugeBox},
                                           GroundCase{"triangle_mesh", Ground::Mesh}),
                         [](const ::testing::TestParamInfo<GroundCase>& i) { return std::string(i.param.name); });

class VehicleTest : public ::testing::Test {
 protected:
  PhysicsWorld world;
  Car car;
  void SetUp() override {
    // The road is 180 m wide, which leaves room for the tests that turn.
    addRoadTiles(world, 9, 12, 20.0f);
    car = addCar(world, glm::vec3(0, kCarRideHeight, 0));
    // Lets the springs take up the load for 0.6 s before a test begins.
    steps(world, 30);
  }
};

TEST_F(VehicleTest, SteeringRightTurnsRightAndStaysUpright) {
  world.setVehicleControls(car.vehicle, kCarMaxEngineForce, 0.0f, 0.0f);
  steps(world, 200);
  // The throttle is passed again because each call sets engine, brake and steer together.
  world.setVehicleControls(car.vehicle, kCarMaxEngineForce, 0.0f, 0.3f);
  float minUp = 1.0f;
  for (int i = 0; i < 40; ++i) {
    world.step(kDt);
    minUp = std::min(minUp, up(world, car.body).y);
  }
  EXPECT_GT(position(world, car.body).x, 2.0f);
  // A sideways part of 0.3 means the heading has turned about 17 degrees to the right.
  EXPECT_GT(forward(world, car.body).x, 0.3f);
  EXPECT_GT(minUp, 0.98f);  // cornering hard does not roll it over
  EXPECT_TRUE(allWheelsDown(world, car.vehicle));
}

TEST_F(VehicleTest, BrakeStopsTheCar) {
  world.setVehicleControls(car.vehicle, kCarMaxEngineForce, 0.0f, 0.0f);
  steps(world, 200);
  // Without real speed first, the stop below would prove nothing.
  ASSERT_GT(world.vehicleSpeed(car.vehicle), 10.0f);
  // Brake overrides the throttle.
  world.setVehicleControls(car.vehicle, kCarMaxEngineForce, kCarMaxBrakeForce, 0.0f);
  steps(world, 150);
  EXPECT_NEAR(world.vehicleSpeed(car.vehicle), 0.0f, 0.05f);
}

TEST_F(VehicleTest, ReverseGivesNegativeSpeed) {
  // Speed is signed along the car's forward axis, so backing up reads negative while z grows.
  world.setVehicleControls(car.vehicle, -kCarMaxEngineForce * 0.5f, 0.0f, 0.0f);
  steps(world, 100);
  EXPECT_LT(world.vehicleSpeed(car.vehicle), -3.0f);
  EXPECT_GT(position(world, car.body).z, 3.0f);
}

TEST_F(VehicleTest, CoastsToAStop) {
  world.setVehicleControls(car.vehicle, kCarMaxEngineForce, 0.0f, 0.0f);
  steps(world, 100);
  world.setVehicleControls(car.vehicle, 0.0f, 0.0f, 0.0f);
  steps(world, 1500);
  EXPECT_LT(std::fabs(world.vehicleSpeed(car.vehicle)), 0.5f);
}

TEST_F(VehicleTest, WheelPosesFollowSuspensionSteerAndSpin) {
  glm::quat chassis = rotation(world, car.body);
  for (int i = 0; i < 4; ++i) {
    glm::vec3 p;
    glm::quat q;
    world.wheelPose(car.vehicle, i, p, q);
    EXPECT_NEAR(p.y, 0.4f, 0.01f) << "wheel " << i << " centre sits one radius above the road";
    // A quaternion and its negative are the same rotation, hence the absolute value of the dot
    // product.
    EXPECT_NEAR(std::fabs(glm::dot(q, chassis)), 1.0f, 1e-4f) << "at rest a wheel is aligned with the chassis";
  }
  // Steering turns only the front wheels, right for positive steer.
  world.setVehicleControls(car.vehicle, 0.0f, 0.0f, 0.3f);
  // No step runs between setting the steer and reading the poses, so wheelPose has to show the new
  // angle at once.
  for (int i = 0; i < 4; ++i) {
    glm::vec3 p;
    glm::quat q;
    world.wheelPose(car.vehicle, i, p, q);
    glm::vec3 f = q * glm::vec3(0, 0, -1);
    // Wheels 0 and 1 are the front pair, 2 and 3 the rear pair.
    if (i < 2) {
      EXPECT_NEAR(f.x, std::sin(0.3f), 1e-3f) << "front wheel " << i;
    } else {
      EXPECT_NEAR(f.x, 0.0f, 1e-3f) << "rear wheel " << i;
    }
  }
  // Rolling forward: the top of the wheel turns forward by distance / radius.
  world.setVehicleControls(car.vehicle, 1000.0f, 0.0f, 0.0f);
  float z0 = position(world, car.body).z;
  steps(world, 20);
  float travelled = z0 - position(world, car.body).z;
  ASSERT_GT(travelled, 0.05f);
  // The angle from atan2 wraps at half a turn, about 3.14 radians, so the travel must stay below
  // that.
  ASSERT_LT(travelled / 0.4f, 3.0f);  // less than half a turn keeps the check simple
  glm::vec3 p;
  glm::quat q;
  world.wheelPose(car.vehicle, 2, p, q);
  // Going into the chassis frame takes out the car's own pitch and heading and leaves only the
  // wheel's spin.
  glm::vec3 top = glm::inverse(rotation(world, car.body)) * (q * glm::vec3(0, 1, 0));
  EXPECT_LT(top.z, 0.0f);
  // A spin of a puts the top at y = cos a, z = -sin a. After 0.4 m the angle is 1 radian, the top
  // is at y = 0.54, z = -0.84, and atan2 gives 1 back.
  EXPECT_NEAR(std::atan2(-top.z, top.y), travelled / 0.4f, 0.05f);
  glm::vec3 chassisPos = position(world, car.body);
  // Wheel 2 sits behind the chassis centre, which is towards +Z.
  EXPECT_NEAR(p.z - chassisPos.z, 1.35f, 0.05f);
}

TEST_F(VehicleTest, ResetUprightRecoversAFlippedCar) {
  const float yaw = 0.6f;
  // The right-hand factor acts first: the car rolls onto its roof, then turns by the yaw.
  glm::quat flipped = glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(3.14159f, glm::vec3(0, 0, 1));
  world.setPose(car.body, glm::vec3(5, 2, -20), flipped);
  steps(world, 150);
  ASSERT_LT(up(world, car.body).y, -0.9f) << "lies on its roof";
  glm::vec3 before = position(world, car.body);

  world.resetUpright(car.vehicle);
  glm::vec3 after = position(world, car.body);
  // The default lift is 1 m above the current height, not above the road.
  EXPECT_NEAR(after.y, before.y + 1.0f, 1e-4f);
  EXPECT_NEAR(after.x, before.x, 1e-4f);
  EXPECT_EQ(world.linearVelocity(car.body), glm::vec3(0.0f));
  EXPECT_EQ(world.angularVelocity(car.body), glm::vec3(0.0f));
  EXPECT_NEAR(up(world, car.body).y, 1.0f, 1e-5f);
  glm::vec3 f = forward(world, car.body);
  // A car turned by yaw faces (-sin yaw, 0, -cos yaw), so negating both parts gives the angle
  // back; 0.6 gives (-0.56, 0, -0.83).
  EXPECT_NEAR(std::atan2(-f.x, -f.z), yaw, 0.02f) << "heading kept";

  steps(world, 150);
  EXPECT_NEAR(position(world, car.body).y, kCarRideHeight, 0.03f);
  EXPECT_TRUE(allWheelsDown(world, car.vehicle));
  world.setVehicleControls(car.vehicle, kCarMaxEngineForce, 0.0f, 0.0f);
  steps(world, 50);
  EXPECT_GT(world.vehicleSpeed(car.vehicle), 3.0f);
}

TEST_F(VehicleTest, ResetUprightFromNoseDownKeepsTheDirectionItPointed) {
  // Nose straight down, roof facing +X: it was heading +X.
  glm::quat noseDown = glm::angleAxis(-1.5707963f, glm::vec3(0, 1, 0)) * glm::angleAxis(-1.5707963f, glm::vec3(1, 0, 0));
  // With the nose vertical, the forward axis has no horizontal part to take a heading from.
  ASSERT_NEAR((noseDown * glm::vec3(0, 0, -1)).y, -1.0f, 1e-5f);
  world.setPose(car.body, glm::vec3(0, 3, 0), noseDown);
  world.resetUpright(car.vehicle, 0.5f);
  glm::vec3 f = forward(world, car.body);
  EXPECT_NEAR(f.x, 1.0f, 1e-4f);
  EXPECT_NEAR(up(world, car.body).y, 1.0f, 1e-5f);
  EXPECT_NEAR(position(world, car.body).y, 3.5f, 1e-5f);
}

TEST_F(VehicleTest, DisabledChassisPausesTheVehicle) {
  world.setVehicleControls(car.vehicle, kCarMaxEngineForce, 0.0f, 0.0f);
  steps(world, 50);
  world.setEnabled(car.body, false);
  glm::vec3 p = position(world, car.body);
  steps(world, 50);
  // Exact equality is meant: a disabled chassis must not move at all.
  EXPECT_EQ(position(world, car.body), p);
  world.setEnabled(car.body, true);
  steps(world, 20);
  // No controls are sent after enabling, so the car has to carry on by itself and cover over 1 m
  // in 0.4 s.
  EXPECT_LT(position(world, car.body).z, p.z - 1.0f);
  EXPECT_TRUE(allWheelsDown(world, car.vehicle));
}

TEST_F(VehicleTest, RemovingTheChassisRemovesTheVehicle) {
  world.removeBody(car.body);
  EXPECT_FALSE(world.vehicleAlive(car.vehicle));
  EXPECT_EQ(world.wheelCount(car.vehicle), 0);
  EXPECT_EQ(world.vehicleSpeed(car.vehicle), 0.0f);
  // Calls with the id of a removed vehicle must be harmless, and the world must still step
  // afterwards.
  world.setVehicleControls(car.vehicle, 1.0f, 0.0f, 0.0f);
  world.resetUpright(car.vehicle);
  glm::vec3 p;
  glm::quat q;
  world.wheelPose(car.vehicle, 0, p, q);
  EXPECT_EQ(p, glm::vec3(0.0f));
  steps(world, 5);
}

TEST(VehicleSetup, RefusesBadChassisAndWheels) {
  PhysicsWorld w;
  BodyId staticBox = addBox(w, glm::vec3(0), glm::vec3(1));
  VehicleDesc d = carVehicle(staticBox);
  EXPECT_EQ(w.addVehicle(d), 0u);
  // An id that belongs to no body in this world.
  d.chassis = 12345;
  EXPECT_EQ(w.addVehicle(d), 0u);
  BodyId chassis = w.addBody(carChassisBody(glm::vec3(0, 2, 0), glm::quat(1, 0, 0, 0)));
  VehicleDesc noWheels = carVehicle(chassis);
  noWheels.wheels.clear();
  EXPECT_EQ(w.addVehicle(noWheels), 0u);
  VehicleDesc badWheel = carVehicle(chassis);
  badWheel.wheels[1].radius = 0.0f;
  EXPECT_EQ(w.addVehicle(badWheel), 0u);
  // The same chassis is accepted with good wheels, so the two refusals before it were due to the
  // wheels and left nothing that blocks a later try.
  EXPECT_NE(w.addVehicle(carVehicle(chassis)), 0u);
}

}  // namespace
}  // namespace tr::test
