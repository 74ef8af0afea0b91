// Drives a car along a route of points: pure pursuit steering toward a point
// a speed-dependent look-ahead along the route, a target speed that drops for
// sharp corners (and to a stop at the end), and throttle/brake to hold it.
// Pure arithmetic on what it is given, so the same inputs give the same
// outputs. Works in the ground plane (Y is ignored).
#pragma once
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

namespace tr {

struct DriveInput {
  float throttle = 0.0f;  // -1..1
  float steer = 0.0f;     // -1..1, > 0 turns right
  bool brake = false;
};

struct AutopilotSettings {
  float targetSpeed = 20.0f;      // m/s on straights
  float cornerSpeed = 6.0f;       // m/s through a 90 degree corner
  float endSpeed = 0.0f;          // m/s when reaching the last point
  float arriveRadius = 4.0f;      // m: a point counts as reached inside this
  float lookAheadMin = 4.0f;      // m
  float lookAheadPerSpeed = 0.5f; // m of look-ahead per m/s
  float wheelBase = 2.7f;         // m
  float maxSteer = 0.6f;          // radians that steer = 1 stands for
  float steerRate = 3.0f;         // steer units per second the output may change
  float deceleration = 5.0f;      // m/s^2 planned when slowing for a corner
  float speedGain = 0.25f;        // throttle per m/s below the target
};

class Autopilot {
 public:
  Autopilot() = default;
  explicit Autopilot(const AutopilotSettings& settings) : settings_(settings) {}

  void setSettings(const AutopilotSettings& settings) { settings_ = settings; }
  const AutopilotSettings& settings() const { return settings_; }
  void setTargetSpeed(float metresPerSecond) { settings_.targetSpeed = metresPerSecond; }

  // Restarts at the first point.
  void setRoute(std::vector<glm::vec3> points);
  const std::vector<glm::vec3>& route() const { return route_; }

  // carForward need not be normalised; speed is m/s along it.
  DriveInput update(glm::vec3 carPos, glm::vec3 carForward, float speed, float dt);

  // True once the last point was reached (also for an empty route); the
  // output then brakes.
  bool finished() const { return next_ >= route_.size(); }
  size_t nextIndex() const { return next_; }
  // The point being steered at by the last update.
  glm::vec3 aimPoint() const { return aim_; }

 private:
  void advance(glm::vec2 car);
  glm::vec2 lookAheadPoint(glm::vec2 car, float distance) const;
  float allowedSpeed(glm::vec2 car) const;

  AutopilotSettings settings_;
  std::vector<glm::vec3> route_;
  size_t next_ = 0;
  glm::vec2 start_{0.0f};  // where the car was when heading for point 0
  bool haveStart_ = false;
  float steer_ = 0.0f;
  glm::vec3 aim_{0.0f};
};

}  // namespace tr
