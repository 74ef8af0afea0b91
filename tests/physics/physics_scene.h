// Small builders the physics tests share: ground tiles, boxes, spheres, a car.
#pragma once
#include <cstdint>

#include "platform/physics/car_preset.h"
#include "platform/physics/physics_world.h"

namespace tr::test {

// Seconds per step, so 50 steps make one simulated second.
constexpr float kDt = 0.02f;

inline ShapeDesc boxShape(glm::vec3 half, glm::vec3 center = glm::vec3(0.0f)) {
  ShapeDesc s;
  s.kind = ShapeKind::Box;
  s.halfExtents = half;
  s.center = center;
  return s;
}

inline ShapeDesc sphereShape(float radius) {
  ShapeDesc s;
  s.kind = ShapeKind::Sphere;
  s.radius = radius;
  return s;
}

// A mass of 0, the default, gives a static body, so ground and walls can leave it out. The size is
// given as half extents, not full lengths.
inline BodyId addBox(PhysicsWorld& w, glm::vec3 pos, glm::vec3 half, float mass = 0.0f, uint64_t user = 0) {
  BodyDesc d;
  d.shapes.push_back(boxShape(half));
  d.position = pos;
  d.mass = mass;
  d.user = user;
  return w.addBody(d);
}

inline BodyId addSphere(PhysicsWorld& w, glm::vec3 pos, float radius, float mass = 1.0f, uint64_t user = 0) {
  BodyDesc d;
  d.shapes.push_back(sphereShape(radius));
  d.position = pos;
  d.mass = mass;
  d.user = user;
  return w.addBody(d);
}

// Road surface at y = 0 made of square tiles (0.5 m thick), centred on the
// origin along X and running along -Z from z = +tileSize/2.
inline void addRoadTiles(PhysicsWorld& w, int across, int along, float tileSize = 20.0f, uint64_t user = 0) {
  float h = tileSize * 0.5f;
  for (int j = 0; j < along; ++j)
    for (int i = 0; i < across; ++i) {
      // Centres the row on x = 0: three 10 m tiles land at -10, 0 and 10, while two land at -5 and
      // 5 with their seam at 0.
      float x = (float(i) - float(across - 1) * 0.5f) * tileSize;
      float z = -float(j) * tileSize;
      // A half height of 0.25 around y = -0.25 puts the top face at 0.
      addBox(w, glm::vec3(x, -0.25f, z), glm::vec3(h, 0.25f, h), 0.0f, user);
    }
}

struct Car {
  BodyId body = 0;
  VehicleId vehicle = 0;
};

inline Car addCar(PhysicsWorld& w, glm::vec3 pos, glm::quat rot = glm::quat(1, 0, 0, 0), uint64_t user = 0) {
  Car c;
  // The body has to exist first, because the vehicle description is built from its id.
  c.body = w.addBody(carChassisBody(pos, rot, user));
  c.vehicle = w.addVehicle(carVehicle(c.body));
  return c;
}

inline void steps(PhysicsWorld& w, int n, float dt = kDt) {
  for (int i = 0; i < n; ++i) w.step(dt);
}

inline glm::vec3 position(const PhysicsWorld& w, BodyId id) {
  glm::vec3 p;
  glm::quat q;
  // pose hands back both parts at once; the rotation is dropped here.
  w.pose(id, p, q);
  return p;
}

inline glm::quat rotation(const PhysicsWorld& w, BodyId id) {
  glm::vec3 p;
  glm::quat q;
  w.pose(id, p, q);
  return q;
}

}  // namespace tr::test
