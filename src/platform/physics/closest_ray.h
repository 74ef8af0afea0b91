// Closest-hit segment query used by lineCast and the vehicle wheels.
// Boxes are intersected exactly here instead of through Bullet's iterative
// convex cast, which misses often on very large boxes (one long road box lost
// more than a quarter of its wheel rays); every other shape goes to Bullet with
// the more accurate GJK cast. A segment that starts inside a shape does not
// hit that shape.
#pragma once
#include <btBulletCollisionCommon.h>

namespace tr {

class ClosestRay : public btCollisionWorld::RayResultCallback {
 public:
  // 'ignore' (may be null) is never hit, e.g. the car's own chassis.
  ClosestRay(const btVector3& from, const btVector3& to, bool hitTriggers, const btCollisionObject* ignore);

  bool needsCollision(btBroadphaseProxy* proxy) const override;
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;

  bool hit() const { return best_ != nullptr; }
  const btCollisionObject* object() const { return best_; }
  btScalar fraction() const { return bestFraction_; }
  btVector3 point() const { return from_.lerp(to_, bestFraction_); }
  const btVector3& normal() const { return bestNormal_; }

 private:
  // Keeps the hit when it is nearer than the best so far. Called from the
  // const broadphase filter too, hence the mutable result.
  void offer(const btCollisionObject* object, btScalar fraction, const btVector3& normal) const;
  void intersectBox(const btCollisionObject* object, const btBoxShape& box) const;

  btVector3 from_, to_;
  bool hitTriggers_;
  const btCollisionObject* ignore_;
  mutable const btCollisionObject* best_ = nullptr;
  mutable btScalar bestFraction_ = 1;
  mutable btVector3 bestNormal_{0, 1, 0};
};

}  // namespace tr
