// Shows a cross-promotion interstitial at a moment of play: placed on a
// panel (the fail, pause or complete panel, the loading screen, the exit
// dialog), it calls the show operation named by `showAd` ("ShowFailAd", ...)
// of OfflineAdsShowManager's Instance each time its object is switched on.
// Without a manager nothing happens.
//
// The call waits for the end of the frame the panel opened in, so the
// panel's network placement (PanelAdsController) has always tried first,
// whatever the order of the panel's children: the cross-promotion shows
// only when no network ad stood up (AdPace.h). Like the network's, it waits
// while the player is touching the screen or a key (AdPace.h).
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class OfflineInterAdMoment : public Component {
 public:
  TR_COMPONENT(OfflineInterAdMoment)
  std::string showAd;

  void onEnable() override;
  void onDisable() override { pending_ = false; }
  void lateUpdate() override;

  static void reflect(TypeBuilder<OfflineInterAdMoment>& t) { t.field("showAd", &OfflineInterAdMoment::showAd); }

 private:
  bool pending_ = false;
};

}  // namespace tr
