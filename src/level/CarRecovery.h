// Keeps the level's car in the world: follows how far along the level's
// route the car has come (the last route point it passed), and when the
// car gets below the world (`fallDepth` under the lowest route point: under
// the grass, not only far down) puts it back on the road at that point,
// facing along the route, at rest. The level goes on: hits, coins and time
// are kept.
#pragma once
#include <cstddef>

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

  // The last route point passed (0 = the spawn end) and how many times
  // the car was put back.
  size_t lastPassed() const { return lastPassed_; }
  int recoveries() const { return recoveries_; }

  void fixedUpdate() override;
  static void reflect(TypeBuilder<CarRecovery>& t);

 private:
  void putBack(GameObject& car);
  size_t lastPassed_ = 0;
  int recoveries_ = 0;
};

}  // namespace tr
