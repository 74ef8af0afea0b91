// Sits on a panel (loading screen, pause, fail, complete, exit dialog) and
// fires that panel's interstitial placement on AdsController::Instance as
// the panel is shown (OnPanelShown) or hidden (OnPanelHidden). Each firing
// is independent: a panel shown twice tries two interstitials. A panel
// shown while the player is touching the screen or a key fires once the
// hands are off (AdPace.h), if it is still shown then.
#pragma once
#include "ads/core/PanelType.h"
#include "ads/core/ShowStatus.h"
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class PanelAdsController : public Component {
 public:
  TR_COMPONENT(PanelAdsController)
  using PanelType = tr::PanelType;

  PanelType panelType = PanelType::Exit;
  ShowStatus showStatus = ShowStatus::OnPanelShown;

  void onEnable() override;
  void onDisable() override;
  void update() override;

  static void reflect(TypeBuilder<PanelAdsController>& t) {
    t.field("panelType", &PanelAdsController::panelType).field("showStatus", &PanelAdsController::showStatus);
  }

 private:
  void fire();
  bool waiting_ = false;  // shown under a finger; fires when it lifts
};

}  // namespace tr
