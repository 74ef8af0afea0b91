// A single crash into a fixed obstacle (a level's crates and barriers have
// no rigid body) at normal driving speed is one contact, whether the driver
// keeps the gas down, lets go, or steers away along it.
#include <gtest/gtest.h>

#include <cstdio>

#include "physics/physics_scene.h"

namespace tr::test {
namespace {

struct CrashCase {
  const char* name;
  float lateral;   // crate centre off the car's line, metres
  float runUp;     // metres of full throttle before the crate
  float steerAfter;  // steering (radians) from the moment of the hit
  bool gasAfter;   // keeps the gas down after the hit
};

class CrashContact : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashContact, OneCrashIsOneContact) {
  const CrashCase& c = GetParam();
  PhysicsWorld w;
  addRoadTiles(w, 1, 8, 20.0f, 1);
  BodyId crate = addBox(w, glm::vec3(c.lateral, 0.6f, -c.runUp), glm::vec3(0.6f), 0.0f, 3);
  Car car = addCar(w, glm::vec3(0, kCarRideHeight, 0), glm::quat(1, 0, 0, 0), 2);
  steps(w, 20);
  w.setVehicleControls(car.vehicle, kCarMaxEngineForce, 0.0f, 0.0f);
  int begins = 0, firstStep = -1;
  std::string when;
  for (int i = 0; i < 250; ++i) {
    w.step(kDt);
    for (const ContactEvent& e : w.events())
      if (e.kind == ContactEvent::ContactBegin && e.self == car.body && e.other == crate) {
        ++begins;
        if (firstStep < 0) firstStep = i;
        when += " " + std::to_string(i) + "(" + std::to_string(w.vehicleSpeed(car.vehicle)) + " m/s)";
        w.setVehicleControls(car.vehicle, c.gasAfter ? kCarMaxEngineForce : 0.0f, 0.0f, c.steerAfter);
      }
  }
  ASSERT_GE(firstStep, 0) << "the car never reached the crate";
  EXPECT_EQ(begins, 1) << c.name << ": contacts at steps" << when;
}

INSTANTIATE_TEST_SUITE_P(
    Crashes, CrashContact,
    ::testing::Values(CrashCase{"head-on, gas held", 0, 30, 0, true}, CrashCase{"head-on, gas off", 0, 30, 0, false},
                      CrashCase{"slow, gas held", 0, 8, 0, true},
                      CrashCase{"corner, gas held", 1.2f, 30, 0, true},
                      CrashCase{"corner, steering away", 1.2f, 30, -0.4f, true},
                      CrashCase{"corner, steering into it", 1.2f, 30, 0.4f, true}),
    [](const auto& info) {
      std::string n;
      for (const char* p = info.param.name; *p; ++p) n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
      return n;
    });

}  // namespace
}  // namespace tr::test
