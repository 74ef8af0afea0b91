/*
 * Loads the kept run once at start, then poses the object from BestRun's clock in each late
 * update, hiding the body when no run is left to show.
 */
#include "level/GhostCar.h"

#include "level/BestRun.h"
#include "level/GhostShelf.h"
#include "platform/core/game_object.h"
#include "platform/prefs/prefs.h"
#include "state/pref_keys.h"

namespace tr {
TR_REGISTER(GhostCar)

void GhostCar::start() {
  ghost_.reset();
  if (Prefs::getInt(keys::HideGhost) != 1)
    ghost_ = GhostShelf::forCurrentEngine().load(Prefs::getInt(keys::Mode), Prefs::getInt(keys::Level));
  if (GameObject* b = body.get()) b->setActive(false);
  lateUpdate();
}

bool GhostCar::showing() const {
  GameObject* b = body.get();
  return b && b->activeSelf();
}

void GhostCar::lateUpdate() {
  GameObject* b = body.get();
  BestRun* clock = run.get();
  if (!b || !clock || !ghost_) return;
  double t = clock->seconds();
  // A 60 s run with a linger of 1 s shows up to 61 s; past 60 poseAt holds the last pose.
  bool show = t <= ghost_->durationSeconds() + lingerSeconds;
  if (b->activeSelf() != show) b->setActive(show);
  if (!show) return;
  GhostPose p = ghost_->poseAt(t);
  gameObject().transform().setPositionAndRotation(p.position, p.rotation);
}

}  // namespace tr
