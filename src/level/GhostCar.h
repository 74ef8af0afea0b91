// The ghost car: from the second try of a level on, a translucent car that
// replays the level's best run (GhostShelf) on the run clock of BestRun.
// It is its `body` alone, one mesh renderer without collider, shadow or
// tag, so physics, the contact rules, the rivals and the route guide never
// see it. "HideGhost" = 1 (the menu's setting) leaves it hidden; so does a
// level without a kept ghost. After the end of the replay it fades out.
#pragma once
#include <optional>

#include "level/GhostRun.h"
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class BestRun;

class GhostCar : public Component {
 public:
  TR_COMPONENT(GhostCar)
  Ref<BestRun> run;
  ObjectRef body;           // shown while the ghost replays
  float lingerSeconds = 1;  // the ghost stays at its finish this long

  // The run being replayed, if any.
  const std::optional<GhostRun>& ghost() const { return ghost_; }
  bool showing() const;

  void start() override;
  // After BestRun's update: the pose of this frame's clock.
  void lateUpdate() override;
  static void reflect(TypeBuilder<GhostCar>& t) {
    t.field("run", &GhostCar::run).field("body", &GhostCar::body).field("lingerSeconds", &GhostCar::lingerSeconds);
  }

 private:
  std::optional<GhostRun> ghost_;
};

}  // namespace tr
