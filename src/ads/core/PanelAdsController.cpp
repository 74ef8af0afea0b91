#include "ads/core/PanelAdsController.h"

#include <exception>

#include "ads/core/AdPace.h"
#include "ads/core/AdsController.h"
#include "ads/core/GuardedStep.h"

namespace tr {
TR_REGISTER(PanelAdsController)

void PanelAdsController::onEnable() {
  if (showStatus != ShowStatus::OnPanelShown) return;
  if (interstitialMustWait())
    waiting_ = true;
  else
    fire();
}

void PanelAdsController::update() {
  if (!waiting_ || interstitialMustWait()) return;
  waiting_ = false;
  fire();
}

// A panel closed while its placement waited shows nothing: the player went
// on (resumed, restarted) before the ad could come up.
void PanelAdsController::onDisable() {
  waiting_ = false;
  if (showStatus == ShowStatus::OnPanelHidden) fire();
}

void PanelAdsController::fire() {
  guardedStep(*this, [&] {
    AdsController* ads = AdsController::Instance.get();
    if (!ads) throw AdKitMissing("no AdsController is registered");
    switch (panelType) {
      case PanelType::Exit: ads->ShowExitAds(); break;
      case PanelType::Fail: ads->ShowFailAds(); break;
      case PanelType::Pause: ads->ShowPauseAds(); break;
      case PanelType::Complete: ads->ShowCompleteAds(); break;
      case PanelType::Level_Loading: ads->ShowLevelLoadingAds(); break;
      case PanelType::Splash_Loading: ads->ShowSplashLoadingAds(); break;
      default: break;  // a value outside the table does nothing
    }
  });
}

}  // namespace tr
