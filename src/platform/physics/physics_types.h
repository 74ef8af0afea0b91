// Plain value types of the physics backend: ids, the descriptions a caller
// fills in to create bodies and vehicles, and what comes back (contact events,
// ray hits). Nothing here knows about Bullet or about the engine's scene.
//
// Conventions used throughout the backend:
//  - metres, kilograms, seconds, radians; +Y is up, gravity is -9.81 on Y;
//  - a body's position is its centre of mass (shift shapes with ShapeDesc::center
//    to move the mass centre, e.g. a low-slung car chassis);
//  - a vehicle's chassis faces local -Z (right is +X); steering > 0 turns right.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tr {

// Slot index and generation packed together; 0 means none. Once a body is
// removed its id stays stale for good: queries return defaults, setters do nothing.
using BodyId = uint32_t;
using VehicleId = uint32_t;

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

struct ShapeDesc {
  ShapeKind kind = ShapeKind::Box;
  glm::vec3 halfExtents{0.5f};  // Box
  float radius = 0.5f;          // Sphere, Capsule
  float height = 2.0f;          // Capsule: full height along local Y, caps included
  // Mesh: triangle list (3 indices per triangle). Meshes only collide as static
  // or kinematic bodies; on a dynamic body the convex hull of the vertices is used.
  std::vector<glm::vec3> meshVertices;
  std::vector<uint32_t> meshIndices;
  // Mesh, instead of the two lists: lists the caller owns (a mesh asset's),
  // read only while the body is built and never copied whole.
  const std::vector<glm::vec3>* meshVerticesView = nullptr;
  const std::vector<uint32_t>* meshIndicesView = nullptr;
  // Mesh, optional: the object the triangles were read from, its version and
  // the scale applied to them. The same object at the same version and scale
  // gets its shape back without the triangles being compared.
  std::shared_ptr<const void> meshSource;
  uint64_t meshSourceVersion = 0;
  glm::vec3 meshSourceScale{1.0f};
  glm::vec3 scale{1.0f};
  glm::vec3 center{0.0f};  // offset from the body origin (its centre of mass)
};

struct BodyDesc {
  // One shape without offset is used directly; several, or an offset one, form a compound.
  std::vector<ShapeDesc> shapes;
  float mass = 0.0f;  // 0 = static
  bool kinematic = false;
  bool trigger = false;  // reports overlaps, never pushes anything
  bool enabled = true;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  uint64_t user = 0;  // caller's tag, handed back in events and ray hits
  float friction = 0.8f;
  float restitution = 0.0f;
};

struct ContactEvent {
  enum Kind { ContactBegin, TriggerEnter, TriggerStay, TriggerExit };
  Kind kind;
  BodyId self;
  BodyId other;
  uint64_t selfUser;
  uint64_t otherUser;
  glm::vec3 point;  // deepest contact point of the pair (world); last known one on TriggerExit
};

struct RayHit {
  BodyId body;
  uint64_t user;
  glm::vec3 point;
  float distance;  // from the start of the cast
};

struct WheelDesc {
  glm::vec3 connection{0.0f};  // chassis local, where the suspension is fixed
  float radius = 0.4f;
  float suspensionRest = 0.3f;
  bool front = false;  // steerable
  bool drive = false;  // receives engine force
};

struct VehicleDesc {
  BodyId chassis = 0;  // a dynamic body
  std::vector<WheelDesc> wheels;
  // Spring and dampers are per unit of chassis mass (Bullet's convention):
  // each wheel pushes with stiffness * compression * chassisMass.
  float suspensionStiffness = 50.0f;
  float dampingCompression = 4.0f;
  float dampingRelaxation = 6.0f;
  float maxSuspensionTravel = 0.3f;      // metres
  float maxSuspensionForce = 30000.0f;   // newtons per wheel
  float frictionSlip = 2.5f;             // tyre grip; higher corners harder before sliding
  float rollInfluence = 0.1f;            // 0 = side forces never roll the car, 1 = physical
  float maxSteer = 0.6f;                 // radians; steer input is clamped to this
  // Resistances applied every step so the car has a top speed and coasts to a
  // stop: dragCoefficient * v^2 newtons of air drag plus rollingResistance
  // newtons while a wheel touches the ground (faded out below 1 m/s).
  float dragCoefficient = 6.0f;
  float rollingResistance = 250.0f;
};

}  // namespace tr
