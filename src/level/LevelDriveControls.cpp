/*
 * Polls the session's two steering flags on every update and switches the three control groups to
 * match, so nothing has to announce a change of scheme. Disabling the component resets the shared
 * virtual controls.
 */
#include "level/LevelDriveControls.h"
#include "state/game_session.h"
#include "platform/core/game_object.h"

#include "platform/input/virtual_controls.h"
#include "platform/physics/vehicle_controller.h"

namespace tr {
TR_REGISTER(LevelDriveControls)

void LevelDriveControls::reflect(TypeBuilder<LevelDriveControls>& t) {
  t.field("wheelGroup", &LevelDriveControls::wheelGroup)
      .field("buttonGroup", &LevelDriveControls::buttonGroup)
      .field("tiltGroup", &LevelDriveControls::tiltGroup);
}

void LevelDriveControls::update() { showScheme(); }

void LevelDriveControls::onDisable() { VirtualControls::reset(); }

void LevelDriveControls::showScheme() {
  bool wheel = GameSession::current().steerByWheel, tilt = GameSession::current().steerByAccelerometer;  // as the flags say
  auto show = [](const ObjectRef& o, bool on) {
    if (GameObject* g = o.get(); g && g->activeSelf() != on) g->setActive(on);
  };
  // Tilt wins when both flags are set, and exactly one of the three conditions holds for any pair
  // of flags.
  show(wheelGroup, wheel && !tilt);
  show(tiltGroup, tilt);
  show(buttonGroup, !wheel && !tilt);
}

}  // namespace tr
