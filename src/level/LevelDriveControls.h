// The on-screen driving controls of the level HUD: shows the group of the
// control scheme that the vehicle controller's two steering flags choose
// (steering wheel, buttons or tilt; re-checked every frame, so the
// change-control button shows at once), and hands held pedals, arrow
// buttons and drags on the steering wheel to the shared on-screen control
// state that the player's input source (PlayerCarInput) reads.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class Button;

class LevelDriveControls : public Component {
 public:
  TR_COMPONENT(LevelDriveControls)
  ObjectRef wheelGroup;   // shown for the steering wheel
  ObjectRef buttonGroup;  // shown for the arrow buttons
  ObjectRef tiltGroup;    // shown for tilt
  Ref<Button> steeringWheel;  // the wheel picture (a button: a drag that starts on it steers)
  Ref<Button> gas;
  Ref<Button> brake;
  Ref<Button> left;
  Ref<Button> right;
  float wheelTurnDegrees = 120;  // wheel turn for full steering
  float wheelDragRange = 150;    // canvas pixels of sideways drag for full steering
  float wheelReturnRate = 4;     // per second back to the centre once let go

  void update() override;
  void onDisable() override;
  static void reflect(TypeBuilder<LevelDriveControls>& t);

 private:
  void showScheme();
  void readControls();
  bool dragging_ = false;
  float dragStartX_ = 0, dragStartSteer_ = 0, wheelSteer_ = 0;  // canvas pixels; -1..1
};

}  // namespace tr
