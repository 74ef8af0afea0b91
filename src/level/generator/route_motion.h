// Motion along a route of points at a speed profile: cruise on straights,
// slow for corners (braking ahead of them), accelerate out. The rival cars
// drive with it, and the generator uses it to time a route, so the rivals'
// speed can be chosen from the time the player needs.
#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace tr {

struct MotionProfile {
  float cruise = 14;  // m/s on straights
  float corner = 5;   // m/s through a right-angle corner
  float accel = 3;    // m/s^2
  float decel = 4;    // m/s^2 planned when braking for a corner
};

class RouteMotion {
 public:
  RouteMotion() = default;
  RouteMotion(std::vector<glm::vec3> points, MotionProfile profile);

  void advance(float dt);
  void setSpeed(float v) { speed_ = v; }
  void setDistance(float d) { distance_ = d < 0 ? 0 : d; }
  glm::vec3 position() const { return at(distance_); }
  // Direction of travel, looking a little ahead so turns are smooth.
  glm::vec3 direction() const;
  float distance() const { return distance_; }
  float length() const { return cumulative_.empty() ? 0 : cumulative_.back(); }
  float speed() const { return speed_; }
  bool finished() const { return distance_ >= length(); }
  glm::vec3 at(float distance) const;
  // Distance along the route of the point nearest to `p` (first match).
  float distanceOf(glm::vec3 p) const;

  // Seconds from distance `from` to `to`, starting at rest.
  static float timeBetween(const std::vector<glm::vec3>& points, const MotionProfile& profile, float from, float to);

 private:
  float allowedSpeed() const;
  std::vector<glm::vec3> points_;
  std::vector<float> cumulative_;
  std::vector<float> cornerSpeed_;  // per point
  MotionProfile profile_;
  float distance_ = 0, speed_ = 0;
};

}  // namespace tr
