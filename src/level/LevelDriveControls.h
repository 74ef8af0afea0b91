// The on-screen driving controls of the level HUD: shows the group of the
// control scheme that the vehicle controller's two steering flags choose
// (steering wheel, buttons or tilt; re-checked every frame, so the
// change-control button shows at once). The pedals, arrow buttons and the
// wheel are the engine's drive controls (DriveButton, SteeringWheel) on
// those objects; they hand what is held to the shared on-screen control
// state that the player's input source (PlayerCarInput) reads, and this
// clears that state when the HUD goes away.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class LevelDriveControls : public Component {
 public:
  TR_COMPONENT(LevelDriveControls)
  ObjectRef wheelGroup;   // shown for the steering wheel
  ObjectRef buttonGroup;  // shown for the arrow buttons
  ObjectRef tiltGroup;    // shown for tilt

  void update() override;
  void onDisable() override;
  static void reflect(TypeBuilder<LevelDriveControls>& t);

 private:
  void showScheme();
};

}  // namespace tr
