/*
 * Switches the level scene to free drive as it is created, if the stored key asks for it. The
 * steps do not depend on each other's success: a missing reference is logged and the next step
 * still runs, so one broken link in the scene leaves the rest set up.
 */
#include "level/FreeEnvio.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/prefs.h"
#include "state/pref_keys.h"

namespace tr {
TR_REGISTER(FreeEnvio)

GameObject* FreeEnvio::requireChild(const ObjectRef& parent, const char* field, const char* child) const {
  // The two failures read differently in the log: an empty reference is named by its field, a
  // missing child by its parent's path.
  if (!parent) {
    logError(std::string("free drive needs '") + field + "'");
    return nullptr;
  }
  GameObject* c = parent->findChild(child);
  if (!c) logError(std::string("free drive needs a child \"") + child + "\" of '" + parent->path() + "'");
  return c;
}

void FreeEnvio::awake() {
  // Ahead of the key check, so ordinary levels also start at normal speed.
  if (Time* t = Time::current()) t->setTimeScale(1);
  if (Prefs::getInt(keys::Enviornment) != 1) return;

  if (freeStartPoint) {
    const Transform& start = freeStartPoint->transform();
    // A body is teleported with its object, or physics would pull it back.
    if (auto* body = gameObject().getComponent<RigidBody>())
      body->moveTo(start.position(), start.rotation());
    else
      transform().setPositionAndRotation(start.position(), start.rotation());
  } else
    logError("free drive needs 'freeStartPoint'");
  if (City)
    City->setActive(true);
  else
    logError("free drive needs 'City'");
  if (GameObject* cam = requireChild(bike, "bike", "RMCMainCamera")) cam->setActive(true);
  if (GameObject* playUi = requireChild(MainCanvas, "MainCanvas", "PlayUi")) {
    playUi->setActive(true);
    // Searched for under "PlayUi", so a missing "PlayUi" logs its own error and this step is
    // skipped.
    if (GameObject* time = playUi->findChild("time"))
      time->setActive(false);
    else
      logError("free drive needs a child \"time\" of '" + playUi->path() + "'");
  }
}

}  // namespace tr
