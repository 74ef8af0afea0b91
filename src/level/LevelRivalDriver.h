// Drives a rival car (a kinematic body) along its lane at a speed profile:
// it waits `startDelay` seconds, cruises, slows for corners, and stops when
// the level is complete or while the pause panel stands. Points are in the
// space of the car's parent (the race layout).
//
// A kinematic car would shove the player's car aside like a wall, so the
// rival steers round it: with the player's car ahead within `lookAhead`
// metres and less than `clearance` to the side of its way, it moves over
// to the other side (up to `sidestep` metres off its lane) and, if still
// about to touch, holds back to the player's speed.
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
  float lookAhead = 14;   // metres ahead it watches for the player's car
  float clearance = 3.2f; // metres beside its way it keeps clear
  float sidestep = 2.5f;  // metres it moves off its lane at most

  const RouteMotion& motion() const { return motion_; }

  void start() override;
  void fixedUpdate() override;
  static void reflect(TypeBuilder<LevelRivalDriver>& t);

 private:
  void place();
  // Eases the sidestep and the speed for the player's car ahead.
  void giveWay(float dt);
  RouteMotion motion_;
  float clock_ = 0;
  float wheelAngle_ = 0;
  float offset_ = 0;  // metres to the right of its lane (ground plane)
  std::vector<ObjectRef> wheels_;
};

}  // namespace tr
