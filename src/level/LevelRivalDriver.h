// Drives a rival car (a kinematic body) along its lane at a speed profile:
// it waits `startDelay` seconds, cruises, slows for corners, and stops when
// the level is complete or while the pause panel stands. Points are in the
// space of the car's parent (the race layout).
#pragma once
#include <vector>

#include "level/generator/route_motion.h"
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class LevelRivalDriver : public Component {
 public:
  TR_COMPONENT(LevelRivalDriver)
  std::vector<Vec3> points;
  float startAlong = 0;  // metres along the lane where the rival starts
  float cruiseSpeed = 14;
  float cornerSpeed = 5;
  float acceleration = 2.6f;
  float startDelay = 1;

  const RouteMotion& motion() const { return motion_; }

  void start() override;
  void fixedUpdate() override;
  static void reflect(TypeBuilder<LevelRivalDriver>& t);

 private:
  void place();
  RouteMotion motion_;
  float clock_ = 0;
  float wheelAngle_ = 0;
  std::vector<ObjectRef> wheels_;
};

}  // namespace tr
