// Keeps the level's car in the world: follows how far along the level's
// route the car has come (the last route point it passed), and puts it back
// on the road at that point, facing along the route, at rest, when the
// player asks (R, or the stuck hint's button: `Recover`) or when the car
// gets below the world (`fallDepth` under the lowest route point: under
// the grass, not only far down). The level goes on: hits, coins and time
// are kept. After `stuckSeconds` stuck (the player asks to drive and the
// car barely moves, or it lies on its roof) it shows `stuckHint`, which
// stays up (the pedal let go or not) until the car moves on or is put back.
// A car is never put back on or past the finish line: a car that passed
// the last route points beside the gate, over the grass, goes back to the
// road `finishClearance` before the line and still has to cross it.
#pragma once
#include <cstddef>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class LevelLayout;

class CarRecovery : public Component {
 public:
  TR_COMPONENT(CarRecovery)
  Ref<LevelLayout> layout;  // holds the route handed to the car
  float fallDepth = 1.5f;   // metres below the lowest route point that count as out of the world
  float passRadius = 9;     // metres (ground plane) within which a route point counts as passed
  ObjectRef stuckHint;      // shown while the car is stuck
  float stuckSeconds = 3;
  float finishClearance = 12;  // metres before the finish line a put-back stops at

  // The last route point passed (0 = the spawn end) and how many times
  // the car was put back.
  size_t lastPassed() const { return lastPassed_; }
  int recoveries() const { return recoveries_; }
  // Puts the car back at the last route point passed (R, the hint's button).
  void Recover();
  // How long the car has been stuck, seconds (0 while it moves).
  float stuckFor() const { return stuckFor_; }

  void fixedUpdate() override;
  static void reflect(TypeBuilder<CarRecovery>& t);

 private:
  void putBack(GameObject& car);
  // The furthest route point a put-back may use: the last one at least
  // `finishClearance` before the finish (the whole route when none).
  size_t lastPutBackPoint(const std::vector<Vec3>& route) const;
  void watchStuck(GameObject& car, float dt);
  void showHint(bool shown);
  Vec3 stuckPlace_{0};
  float stuckFor_ = 0;
  size_t lastPassed_ = 0;
  int recoveries_ = 0;
};

}  // namespace tr
