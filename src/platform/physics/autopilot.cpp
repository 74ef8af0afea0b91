/*
 * Each update() first moves the next-point index past the points already reached, then steers at a
 * point further along the route and picks throttle or brake from a planned speed. Steering is
 * smoothed from one call to the next, so update() should run once per step with the real dt. When
 * the index passes the last point, the output is brake with the wheel returning to centre.
 * lookAheadPoint and allowedSpeed index the route directly and need an unfinished one.
 */
#include "platform/physics/autopilot.h"

#include <algorithm>
#include <cmath>

namespace tr {

namespace {

glm::vec2 flat(const glm::vec3& v) { return glm::vec2(v.x, v.z); }
constexpr float kHalfPi = 1.57079632679f;
// Planning horizon for corner braking.
constexpr float kPlanDistance = 200.0f;

}  // namespace

void Autopilot::setRoute(std::vector<glm::vec3> points) {
  route_ = std::move(points);
  next_ = 0;
  haveStart_ = false;
  steer_ = 0.0f;
  aim_ = route_.empty() ? glm::vec3(0.0f) : route_.front();
}

void Autopilot::advance(glm::vec2 car) {
  // Loops so that one update can pass several close points.
  while (next_ < route_.size()) {
    glm::vec2 target = flat(route_[next_]);
    float dist = glm::length(car - target);
    if (dist <= settings_.arriveRadius) {
      ++next_;
      continue;
    }
    // Slipped past a point just outside the radius: it still counts when the
    // car is beyond the end of the segment leading to it and close by.
    glm::vec2 a = next_ == 0 ? start_ : flat(route_[next_ - 1]);
    glm::vec2 ab = target - a;
    float len2 = glm::dot(ab, ab);
    // Projecting the car onto the segment tells whether it is beyond the end. With radius 4 and a
    // segment from (0,0) to (0,10), a car at (6,11) gives 110 >= 100 at a distance of 6.1, within
    // 8, so the point counts.
    if (len2 > 1e-6f && glm::dot(car - a, ab) >= len2 && dist <= 2.0f * settings_.arriveRadius) {
      ++next_;
      continue;
    }
    break;
  }
}

glm::vec2 Autopilot::lookAheadPoint(glm::vec2 car, float distance) const {
  glm::vec2 a = next_ == 0 ? start_ : flat(route_[next_ - 1]);
  glm::vec2 b = flat(route_[next_]);
  glm::vec2 ab = b - a;
  float len2 = glm::dot(ab, ab);
  // The walk starts at the car's nearest place on the current segment; a segment of no length
  // starts at its end.
  float t = len2 > 1e-6f ? std::clamp(glm::dot(car - a, ab) / len2, 0.0f, 1.0f) : 1.0f;
  glm::vec2 p = a + ab * t;
  float left = distance;
  for (size_t k = next_; k < route_.size(); ++k) {
    glm::vec2 q = flat(route_[k]);
    float seg = glm::length(q - p);
    // With 10 m to look ahead and 4 m left on this segment, the result lies 6 m into the next.
    // Past the route's end it is the last point.
    if (seg >= left) return p + (q - p) * (left / seg);
    left -= seg;
    p = q;
  }
  return p;
}

float Autopilot::allowedSpeed(glm::vec2 car) const {
  const AutopilotSettings& s = settings_;
  float allowed = s.targetSpeed;
  float dist = glm::length(flat(route_[next_]) - car);
  for (size_t k = next_; k < route_.size() && dist <= kPlanDistance; ++k) {
    float corner;
    if (k + 1 == route_.size()) {
      corner = s.endSpeed;
    } else {
      glm::vec2 prev = k == 0 ? (haveStart_ ? start_ : car) : flat(route_[k - 1]);
      glm::vec2 in = flat(route_[k]) - prev;
      glm::vec2 out = flat(route_[k + 1]) - flat(route_[k]);
      float li = glm::length(in), lo = glm::length(out);
      float angle = 0.0f;
      if (li > 1e-4f && lo > 1e-4f) angle = std::acos(std::clamp(glm::dot(in, out) / (li * lo), -1.0f, 1.0f));
      float f = angle / kHalfPi;  // 1 at a right angle, 2 for a hairpin
      // Linear down to cornerSpeed at 90 degrees, then on to half of it. With the defaults, 45
      // degrees gives 13 m/s, 90 gives 6 and 180 gives 3.
      corner = f <= 1.0f ? s.targetSpeed + (s.cornerSpeed - s.targetSpeed) * f
                         : s.cornerSpeed * std::max(0.5f, 1.5f - 0.5f * f);
    }
    float brakingRoom = std::max(0.0f, dist - s.arriveRadius);
    // The speed from which the planned deceleration still reaches the corner speed in the room
    // left, v² = c² + 2ad. For c = 6, a = 5 and a corner 24 m off with radius 4, that is sqrt(36 +
    // 200), about 15.4 m/s. The lowest value over all points in the horizon wins.
    allowed = std::min(allowed, std::sqrt(corner * corner + 2.0f * s.deceleration * brakingRoom));
    if (k + 1 < route_.size()) dist += glm::length(flat(route_[k + 1]) - flat(route_[k]));
  }
  return allowed;
}

DriveInput Autopilot::update(glm::vec3 carPos, glm::vec3 carForward, float speed, float dt) {
  const AutopilotSettings& s = settings_;
  glm::vec2 car = flat(carPos);
  if (!haveStart_) {
    start_ = car;
    haveStart_ = true;
  }
  advance(car);
  // At 3 units per second and 1/60 s, steering moves at most 0.05 per update; a negative dt allows
  // no change.
  float maxChange = std::max(0.0f, s.steerRate * std::max(0.0f, dt));
  DriveInput out;
  if (finished()) {
    steer_ -= std::clamp(steer_, -maxChange, maxChange);
    out.steer = steer_;
    out.brake = true;
    return out;
  }

  glm::vec2 forward = flat(carForward);
  float flen = glm::length(forward);
  // A car pointing straight up or down has no heading in the plane, so -Z stands in and the
  // division by zero is avoided.
  forward = flen > 1e-6f ? forward / flen : glm::vec2(0.0f, -1.0f);
  glm::vec2 right(-forward.y, forward.x);

  float lookAhead = std::max(s.lookAheadMin, s.lookAheadPerSpeed * std::fabs(speed));
  glm::vec2 aim = lookAheadPoint(car, lookAhead);
  aim_ = glm::vec3(aim.x, route_[next_].y, aim.y);
  glm::vec2 d = aim - car;
  float dist2 = glm::dot(d, d);
  float side = glm::dot(d, right);
  float ahead = glm::dot(d, forward);
  float angle = 0.0f;
  if (dist2 > 1e-6f) {
    if (ahead < 0.0f) {
      // A point exactly behind has side 0, and the arc formula would then steer straight on, away
      // from it.
      angle = side >= 0.0f ? s.maxSteer : -s.maxSteer;  // behind: full lock toward it
    } else {
      float curvature = 2.0f * side / dist2;  // pure pursuit arc through the aim point
      angle = std::atan(s.wheelBase * curvature);
    }
  }
  float wanted = s.maxSteer > 0.0f ? std::clamp(angle / s.maxSteer, -1.0f, 1.0f) : 0.0f;
  steer_ += std::clamp(wanted - steer_, -maxChange, maxChange);
  out.steer = steer_;

  float target = allowedSpeed(car);
  float error = target - speed;
  // Up to 1 m/s too fast the car coasts, since the throttle clamps to 0; this keeps it from
  // flicking between throttle and brake. With the default gain, full throttle starts 4 m/s below
  // the target.
  if (error < -1.0f) {
    out.brake = true;
  } else {
    out.throttle = std::clamp(error * s.speedGain, 0.0f, 1.0f);
  }
  return out;
}

}  // namespace tr
