// The driving route of a level object or layout: points from the spawn to
// past the finish, in the object's own space. `points` starts at
// "Spawn_Point"; `points1`, when present, starts at "Spawn_Point1" (the
// longer mode-1 approach). The autopilot drives it.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class LevelRoute : public Component {
 public:
  TR_COMPONENT(LevelRoute)
  std::vector<Vec3> points;
  std::vector<Vec3> points1;

  // The route in world space; `alternate` picks points1 when it has points.
  std::vector<Vec3> worldRoute(bool alternate) const;
  static void reflect(TypeBuilder<LevelRoute>& t) {
    t.field("points", &LevelRoute::points).field("points1", &LevelRoute::points1);
  }
};

}  // namespace tr
