// Moves its object around a closed path of points, forever: trains and
// other path vehicles. Each frame the object covers a share of the
// remaining way to the point it approaches (frame time × speed, at most
// all of it) and faces that point, so it slows near each point; a point
// counts as reached when the object was within reachDist of it at the
// start of the frame, and after the last point it heads for point 0 again.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class TrainCurve : public Component {
 public:
  TR_COMPONENT(TrainCurve)

  std::vector<ObjectRef> path;  // the path points, in order (at least one)
  float speed = 5;              // share of the remaining way per second of game time
  int32_t currentPos = 0;       // the point being approached
  float reachDist = 1;          // metres at which a point counts as reached

  void update() override { pathFollow(); }
  // One step along the path (the per-frame step).
  void pathFollow();

  static void reflect(TypeBuilder<TrainCurve>& t) {
    t.field("path", &TrainCurve::path)
        .field("speed", &TrainCurve::speed)
        .field("currentPos", &TrainCurve::currentPos)
        .field("reachDist", &TrainCurve::reachDist)
        .op("pathFollow", &TrainCurve::pathFollow);
  }

 private:
  bool warned_ = false;  // an unusable path is logged once, not every frame
};

}  // namespace tr
