#include "ads/core/AdaptiveBannerController.h"

#include "ads/core/AdsDataManager.h"
#include "ads/core/AdsStarter.h"

namespace tr {
TR_REGISTER(AdaptiveBannerController)

void AdaptiveBannerController::onEnable() {
  if (showStatus == ShowStatus::OnPanelShown) apply();
}

void AdaptiveBannerController::onDisable() {
  if (showStatus == ShowStatus::OnPanelHidden) apply();
}

void AdaptiveBannerController::apply() {
  // The screen's wish holds for a banner that loads later, too: the
  // bootstrap shows a freshly loaded adaptive banner only if the screen on
  // show has not hidden it.
  if (AdsStarter* starter = AdsStarter::Instance.get()) starter->adaptiveBannerWanted = showHide == ShowHide::Show;
  AdsDataManager* c = AdsDataManager::Instance.get();
  PrimaryBanner* banner = c ? c->adaptiveBanner.get() : nullptr;
  if (!banner) return;
  if (showHide == ShowHide::Hide)
    banner->hide();
  else if (showHide == ShowHide::Show)
    banner->show();
}

}  // namespace tr
