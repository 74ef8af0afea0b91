#include <gtest/gtest.h>

#include <cstdio>

#include "physics/physics_scene.h"

namespace tr::test {
namespace {

TEST(Vehicle, Explore) {
  PhysicsWorld w;
  addRoadTiles(w, 3, 30);
  Car car = addCar(w, glm::vec3(0, 1.0f, 0));
  for (int i = 0; i < 1500; ++i) {
    if (i > 100) w.setVehicleControls(car.vehicle, kCarMaxEngineForce, 0, 0);
    w.step(kDt);
    if (i % 50 == 0) {
      glm::vec3 p = position(w, car.body);
      std::printf("%d y=%.3f z=%.2f v=%.2f\n", i, p.y, p.z, w.vehicleSpeed(car.vehicle));
    }
  }
}

}  // namespace
}  // namespace tr::test
