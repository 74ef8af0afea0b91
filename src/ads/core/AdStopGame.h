// Stands for a full-screen ad on screen. From the moment it first runs the
// game is frozen (time scale 0, audio paused) and the primary network's four
// banners are hidden; switching its object off gives the game back the time
// scale and audio pause it had when the ad came up (a pause panel under a
// pause interstitial stays paused) and destroys the object, so each ad needs
// a fresh one.
//
// AdsController creates one (an object named "AdStopGame") whenever it shows
// an interstitial and switches it off when that interstitial closes, so the
// level underneath never runs on while an ad covers it.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class AdStopGame : public Component {
 public:
  TR_COMPONENT(AdStopGame)

  void start() override;
  void onDisable() override;

  static void reflect(TypeBuilder<AdStopGame>&) {}

 private:
  bool froze_ = false;
  float timeScaleBefore_ = 1;
  bool audioPausedBefore_ = false;
};

}  // namespace tr
