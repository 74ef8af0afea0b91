/*
 * Moves the object one step per call toward the current path point, then picks the point for the
 * next call. An empty path or missing point leaves the object in place.
 */
#include "level/TrainCurve.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace tr {
TR_REGISTER(TrainCurve)

void TrainCurve::pathFollow() {
  if (path.empty()) {
    if (!warned_) logError("the path has no points; the object stays where it is");
    warned_ = true;
    return;
  }
  // A position left over from the scene or a shortened path starts over.
  if (currentPos < 0 || size_t(currentPos) >= path.size()) currentPos = 0;
  GameObject* point = path[size_t(currentPos)].get();
  if (!point) {
    if (!warned_) logError("path point " + std::to_string(currentPos) + " is missing; the object stays where it is");
    warned_ = true;
    return;
  }

  const Vec3 target = point->transform().position();
  const Vec3 from = transform().position();
  const float before = glm::distance(from, target);
  const float dt = Time::current() ? Time::current()->deltaTime() : 0.f;
  // With speed 5, a frame of 0.1 s covers half the remaining way; one of 0.3 s would give 1.5, and
  // the clamp makes it land on the point instead of passing it.
  const float share = std::clamp(dt * speed, 0.f, 1.f);
  transform().setPosition(from + (target - from) * share);
  transform().lookAt(target);

  if (before <= reachDist) ++currentPos;
  if (size_t(currentPos) >= path.size()) currentPos = 0;
}

}  // namespace tr
