// Shows on a reward button whether a video is ready: while neither network
// has one for the configured order, the button is drawn dimmed, and a press
// then shows `notice` briefly (the press still runs its bound calls, which
// show nothing). Readiness is asked of the live RewardedVideoManager, or of
// the RewardedVideoController when throughController is set.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class Button;

class RewardedVideoButton : public Component {
 public:
  TR_COMPONENT(RewardedVideoButton)

  ObjectRef notice;
  bool throughController = false;
  Color dimmedColor{0.6f, 0.6f, 0.6f, 0.55f};  // multiplies the button while no video is ready

  // What the button would get now: a video ready on either network, in the
  // configured order. False when no manager (or controller) is live.
  bool videoReady() const;
  bool shownReady() const { return ready_; }

  void start() override;
  void update() override;
  static void reflect(TypeBuilder<RewardedVideoButton>& t) {
    t.field("notice", &RewardedVideoButton::notice)
        .field("throughController", &RewardedVideoButton::throughController)
        .field("dimmedColor", &RewardedVideoButton::dimmedColor);
  }

 private:
  void refresh();
  void pressed();
  bool ready_ = false;
  Color normal_{1, 1, 1, 1};
};

}  // namespace tr
