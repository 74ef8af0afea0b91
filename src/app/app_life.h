// What the game does at each moment of its life on a phone (AppMoments):
// going to the background pauses a running level (its pause panel is what
// the player sees on return), pauses audio and the ad kit's timers, and saves
// the preference store; coming back resumes audio and ads, and leaves a
// paused level paused for the player to resume. Low memory drops what can be
// made again: decoded pictures nothing shows and cross-promotion creatives
// not on screen.
//
// An engine system installed after the window renderer (whose input pump
// reports the moments) so each moment is acted on in the frame it arrives.
#pragma once
#include "platform/core/engine_system.h"

namespace tr {

class Engine;

class AppLife : public EngineSystem {
 public:
  explicit AppLife(Engine& engine) : engine_(engine) {}
  const char* name() const override { return "app-life"; }
  void beginFrame() override;

 private:
  void toBackground();
  void toForeground();
  void lowMemory();

  Engine& engine_;
  bool audioWasPaused_ = false;  // the player's own pause, put back on return
  bool pausedALevel_ = false;
};

}  // namespace tr
