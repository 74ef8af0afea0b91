/*
 * Checks that the physics simulation gives bit-identical results for identical inputs. Each step
 * passes the car's pose to the autopilot, turns its answer into engine, brake and steering values,
 * and only then advances the world. Snapshots flatten body and wheel poses into floats, which are
 * compared byte for byte, both between two scenes stepped together and between two built one after
 * the other. Snapshots line up by position in the body list, so the order in which the scene adds
 * bodies is part of the test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "physics/physics_scene.h"
#include "platform/physics/autopilot.h"

namespace tr::test {
namespace {

// A busy little scene: a car on autopilot ploughing through crates, balls
// bouncing in a trigger zone. Built in the same order every time.
struct Scene {
  PhysicsWorld world;
  Car car;
  Autopilot pilot;
  std::vector<BodyId> dynamic;

  Scene() {
    addRoadTiles(world, 5, 8, 20.0f, 1);
    car = addCar(world, glm::vec3(0, kCarRideHeight + 0.1f, 0), glm::quat(1, 0, 0, 0), 2);
    dynamic.push_back(car.body);
    // Three columns, four high: i = 7 stands at x = 0, y = 2.5. With a half size of 0.45 on a 1 m
    // pitch, neighbours start 0.1 m apart and have to fall into contact.
    for (int i = 0; i < 12; ++i)
      dynamic.push_back(addBox(world, glm::vec3(float(i % 3) - 1.0f, 0.5f + float(i / 3), -25.0f), glm::vec3(0.45f),
                               30.0f, 10 + i));
    BodyDesc zone;
    zone.shapes.push_back(boxShape(glm::vec3(3, 2, 3)));
    zone.position = glm::vec3(15, 2, -10);
    zone.trigger = true;
    world.addBody(zone);
    // Neighbours in the two columns start 0.7 m apart in x with a radius of 0.3, so no ball
    // touches another at the start.
    for (int i = 0; i < 6; ++i) {
      BodyId b = addSphere(world, glm::vec3(14.0f + float(i % 2) * 0.7f, 3.0f + float(i) * 1.1f, -10.3f), 0.3f, 2.0f, 30 + i);
      dynamic.push_back(b);
    }
    pilot.setRoute({{0, 0, -40}, {20, 0, -60}, {40, 0, -40}, {20, 0, -10}});
  }

  void step() {
    glm::vec3 p;
    glm::quat q;
    world.pose(car.body, p, q);
    // The pilot sees the pose from before this step; the car's forward direction is its local -z.
    DriveInput in = pilot.update(p, q * glm::vec3(0, 0, -1), world.vehicleSpeed(car.vehicle), kDt);
    world.setVehicleControls(car.vehicle, in.throttle * kCarMaxEngineForce, in.brake ? kCarMaxBrakeForce : 0.0f,
                             in.steer * kCarMaxSteer);
    world.step(kDt);
  }

  // Every pose and wheel pose as raw floats.
  std::vector<float> snapshot() const {
    std::vector<float> out;
    auto put = [&](const glm::vec3& p, const glm::quat& q) {
      out.insert(out.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    };
    for (BodyId b : dynamic) {
      glm::vec3 p;
      glm::quat q;
      world.pose(b, p, q);
      put(p, q);
    }
    for (int i = 0; i < world.wheelCount(car.vehicle); ++i) {
      glm::vec3 p;
      glm::quat q;
      world.wheelPose(car.vehicle, i, p, q);
      put(p, q);
    }
    return out;
  }
};

bool sameEvents(const std::vector<ContactEvent>& a, const std::vector<ContactEvent>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].kind != b[i].kind || a[i].self != b[i].self || a[i].other != b[i].other) return false;
    // Bytes rather than ==, so even 0.0 against -0.0 counts as a difference.
    if (std::memcmp(&a[i].point, &b[i].point, sizeof(glm::vec3)) != 0) return false;
  }
  return true;
}

TEST(Determinism, SameInputsGiveIdenticalPosesEveryStep) {
  // Two worlds stepped in lockstep in one process: nothing shared between them
  // may leak into the results.
  Scene a, b;
  int events = 0;
  for (int i = 0; i < 900; ++i) {
    a.step();
    b.step();
    std::vector<float> sa = a.snapshot(), sb = b.snapshot();
    ASSERT_EQ(sa.size(), sb.size());
    ASSERT_EQ(std::memcmp(sa.data(), sb.data(), sa.size() * sizeof(float)), 0) << "poses differ at step " << i;
    ASSERT_TRUE(sameEvents(a.world.events(), b.world.events())) << "events differ at step " << i;
    events += int(a.world.events().size());
  }
  EXPECT_GT(events, 20) << "the scene should actually collide";
  EXPECT_GT(a.pilot.nextIndex(), 1u) << "the car should actually drive";
}

TEST(Determinism, ASecondRunAfterTheFirstMatchesToo) {
  std::vector<std::vector<float>> first;
  {
    // This scene is destroyed before the second is built, so any state that outlives a world would
    // show up as a difference in the second run.
    Scene a;
    for (int i = 0; i < 300; ++i) {
      a.step();
      first.push_back(a.snapshot());
    }
  }
  Scene b;
  for (int i = 0; i < 300; ++i) {
    b.step();
    std::vector<float> s = b.snapshot();
    ASSERT_EQ(std::memcmp(s.data(), first[i].data(), s.size() * sizeof(float)), 0) << "step " << i;
  }
}

}  // namespace
}  // namespace tr::test
