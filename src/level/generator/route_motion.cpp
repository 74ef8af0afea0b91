/*
 * Moves a point along a polyline whose running lengths and per-point corner speeds are worked out
 * once in the constructor. Each advance asks allowedSpeed for a limit, moves the speed towards it
 * and adds the distance; position and direction then read the route back through at. timeBetween
 * runs the same stepping on its own temporary RouteMotion.
 */
#include "level/generator/route_motion.h"

#include <algorithm>
#include <cmath>

namespace tr {

RouteMotion::RouteMotion(std::vector<glm::vec3> points, MotionProfile profile)
    : points_(std::move(points)), profile_(profile) {
  cumulative_.assign(points_.size(), 0);
  cornerSpeed_.assign(points_.size(), profile_.cruise);
  for (size_t i = 1; i < points_.size(); ++i) cumulative_[i] = cumulative_[i - 1] + glm::length(points_[i] - points_[i - 1]);
  for (size_t i = 1; i + 1 < points_.size(); ++i) {
    glm::vec3 a = points_[i] - points_[i - 1], b = points_[i + 1] - points_[i];
    float la = glm::length(a), lb = glm::length(b);
    if (la < 1e-4f || lb < 1e-4f) continue;
    float angle = std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.f, 1.f));
    // A right angle or sharper gives the full corner speed; 45 degrees gives 0.5, so 14 and 5
    // blend to 9.5.
    float f = std::min(1.f, angle / 1.5707963f);
    cornerSpeed_[i] = profile_.cruise + (profile_.corner - profile_.cruise) * f;
  }
}

glm::vec3 RouteMotion::at(float d) const {
  if (points_.empty()) return glm::vec3(0);
  if (d <= 0) return points_.front();
  for (size_t i = 1; i < points_.size(); ++i)
    if (d <= cumulative_[i]) {
      float seg = cumulative_[i] - cumulative_[i - 1];
      float t = seg > 1e-5f ? (d - cumulative_[i - 1]) / seg : 1.f;
      return glm::mix(points_[i - 1], points_[i], t);
    }
  return points_.back();
}

glm::vec3 RouteMotion::direction() const {
  glm::vec3 a = at(distance_ - 2.f), b = at(distance_ + 3.f);
  glm::vec3 d = b - a;
  d.y = 0;
  float l = glm::length(d);
  return l > 1e-4f ? d / l : glm::vec3(0, 0, 1);
}

float RouteMotion::distanceOf(glm::vec3 p) const {
  float best = 1e30f, bestD = 0;
  for (size_t i = 1; i < points_.size(); ++i) {
    glm::vec3 a = points_[i - 1], ab = points_[i] - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 1e-8f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    float dist = glm::length(a + ab * t - p);
    // The small margin keeps the earlier segment when two are equally near, such as at a shared
    // point.
    if (dist < best - 1e-4f) {
      best = dist;
      bestD = cumulative_[i - 1] + t * std::sqrt(len2);
    }
  }
  return bestD;
}

float RouteMotion::allowedSpeed() const {
  float allowed = profile_.cruise;
  for (size_t i = 1; i + 1 < points_.size(); ++i) {
    float ahead = cumulative_[i] - distance_;
    // A corner keeps its limit until the point is 2 m past it.
    if (ahead < -2.f) continue;
    if (ahead > 80.f) break;
    float room = std::max(0.f, ahead - 2.f);
    // The highest speed from which decel can still reach the corner speed in time: with corner 5,
    // decel 4 and 20 m ahead, room is 18 and the limit is sqrt(25 + 144) = 13.
    allowed = std::min(allowed, std::sqrt(cornerSpeed_[i] * cornerSpeed_[i] + 2 * profile_.decel * room));
  }
  return allowed;
}

void RouteMotion::advance(float dt) {
  if (finished()) {
    speed_ = 0;
    return;
  }
  float target = allowedSpeed();
  // Braking half as hard again as planned lets the speed catch up with a falling limit.
  if (speed_ < target)
    speed_ = std::min(target, speed_ + profile_.accel * dt);
  else
    speed_ = std::max(target, speed_ - profile_.decel * 1.5f * dt);
  distance_ = std::min(length(), distance_ + speed_ * dt);
}

float RouteMotion::timeBetween(const std::vector<glm::vec3>& points, const MotionProfile& profile, float from, float to) {
  RouteMotion m(points, profile);
  m.distance_ = from;
  float t = 0;
  const float dt = 0.02f;
  // The time cap ends the loop when to lies past the route's end, where distance stops growing.
  while (m.distance_ < to && t < 1000.f) {
    m.advance(dt);
    t += dt;
  }
  return t;
}

}  // namespace tr
