// Tells the player, in one line on screen, that an address could not be
// opened (refused by the address allow-list, no opener on this device, the
// opener failed). Once a frame it reaps the address opener's finished
// children (Os::collectFailures) and, for any failure, shows the line at the
// bottom of the screen for a few seconds of real time, above every canvas,
// on a persistent object (kRootName) that takes no taps.
#pragma once
#include "platform/core/engine_system.h"
#include "platform/core/handle.h"

namespace tr {

class OpenerNotice : public EngineSystem {
 public:
  static constexpr const char* kRootName = "ScreenNotice";
  static constexpr const char* kLine = "That link cannot be opened on this device";
  static constexpr double kSeconds = 3;

  const char* name() const override { return "opener-notice"; }
  void beginFrame() override;
  // Whether the line stands on screen now.
  bool showing() const;

 private:
  void show();
  ObjectRef root_;
  double hideAt_ = 0;
};

}  // namespace tr
