// Shows or hides the adaptive banner as its panel is shown (OnPanelShown)
// or hidden (OnPanelHidden); for instance hidden over the level's driving
// controls and shown again on its pause panel. It asks neither isAdsInit
// nor any switch: the banner exists from start-up or not at all.
#pragma once
#include "ads/core/ShowHide.h"
#include "ads/core/ShowStatus.h"
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class AdaptiveBannerController : public Component {
 public:
  TR_COMPONENT(AdaptiveBannerController)
  ShowStatus showStatus = ShowStatus::OnPanelShown;
  ShowHide showHide = ShowHide::Show;

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<AdaptiveBannerController>& t) {
    t.field("showStatus", &AdaptiveBannerController::showStatus)
        .field("showHide", &AdaptiveBannerController::showHide);
  }

 private:
  void apply();
};

}  // namespace tr
