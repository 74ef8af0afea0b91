/*
 * Finds the nearest hit along a segment by merging two sources. Bullet asks needsCollision about
 * each object near the ray; boxes are solved on the spot and then refused, while other shapes go
 * on to Bullet's own test, which reports through addSingleResult. Both paths end in offer, so the
 * order in which objects arrive matters only for ties.
 */
#include "platform/physics/closest_ray.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>
#include <limits>

namespace tr {

ClosestRay::ClosestRay(const btVector3& from, const btVector3& to, bool hitTriggers,
                       const btCollisionObject* ignore)
    : from_(from), to_(to), hitTriggers_(hitTriggers), ignore_(ignore) {
  m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
}

bool ClosestRay::needsCollision(btBroadphaseProxy* proxy) const {
  if (!RayResultCallback::needsCollision(proxy)) return false;
  auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  if (object == ignore_) return false;
  if (!hitTriggers_ && !object->hasContactResponse()) return false;
  const btCollisionShape* shape = object->getCollisionShape();
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    intersectBox(object, *static_cast<const btBoxShape*>(shape));
    return false;
  }
  return true;
}

btScalar ClosestRay::addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
  btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                   : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
  offer(r.m_collisionObject, r.m_hitFraction, n);
  // A box hit found in the const filter cannot shorten Bullet's own fraction, so the two are
  // brought level here. The nearest hit so far may be such a box and not this result.
  m_closestHitFraction = bestFraction_;
  m_collisionObject = best_;
  return bestFraction_;
}

void ClosestRay::offer(const btCollisionObject* object, btScalar fraction, const btVector3& normal) const {
  // On a tie the earlier hit stays. While there is no hit yet, one exactly at the segment's end
  // (fraction 1) still counts.
  if (best_ && fraction >= bestFraction_) return;
  if (!best_ && fraction > bestFraction_) return;
  best_ = object;
  bestFraction_ = fraction;
  bestNormal_ = normal;
}

void ClosestRay::intersectBox(const btCollisionObject* object, const btBoxShape& box) const {
  const btTransform& t = object->getWorldTransform();
  btVector3 h = box.getHalfExtentsWithMargin();
  btVector3 a = t.invXform(from_);
  btVector3 d = t.invXform(to_) - a;
  // In box space the segment is a + t * d, and each axis narrows the span of t inside the box.
  // With half extent 1, a.x = -3 and d.x = 4, x allows 0.5 to 1 and the normal is -x.
  btScalar enter = -std::numeric_limits<btScalar>::infinity();
  btScalar exit = std::numeric_limits<btScalar>::infinity();
  int axis = -1;
  btScalar side = 0;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(d[i]) < btScalar(1e-12)) {
      if (a[i] < -h[i] || a[i] > h[i]) return;  // parallel and outside this slab
      continue;
    }
    btScalar t1 = (-h[i] - a[i]) / d[i];
    btScalar t2 = (h[i] - a[i]) / d[i];
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) {
      enter = t1;
      axis = i;
      side = d[i] > 0 ? btScalar(-1) : btScalar(1);
    }
    if (t2 < exit) exit = t2;
  }
  // No axis is set for a zero-length segment. A negative enter means the start is inside the box
  // or already past it.
  if (axis < 0 || enter > exit || enter < 0 || enter > 1) return;
  btVector3 local(0, 0, 0);
  local[axis] = side;
  offer(object, enter, t.getBasis() * local);
}

}  // namespace tr
