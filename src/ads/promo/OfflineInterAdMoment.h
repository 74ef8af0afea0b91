// Shows a cross-promotion interstitial at a moment of play: placed on a
// panel (the fail, pause or complete panel, the loading screen, the exit
// dialog), it calls the show operation named by `showAd` ("ShowFailAd", ...)
// of OfflineAdsShowManager's Instance each time its object is switched on.
// Without a manager nothing happens.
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

  static void reflect(TypeBuilder<OfflineInterAdMoment>& t) { t.field("showAd", &OfflineInterAdMoment::showAd); }
};

}  // namespace tr
