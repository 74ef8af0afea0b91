#include "platform/physics/vehicle_raycaster.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/closest_ray.h"

namespace tr {

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
  ClosestRay ray(from, to, false, chassis_);
  world_.rayTest(from, to, ray);
  if (!ray.hit()) return nullptr;
  result.m_hitPointInWorld = ray.point();
  result.m_hitNormalInWorld = ray.normal().normalized();
  result.m_distFraction = ray.fraction();
  // Bullet only checks this for non-null and treats the ground as fixed.
  return const_cast<btCollisionObject*>(ray.object());
}

}  // namespace tr
