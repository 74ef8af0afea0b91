#include "ads/core/AdaptiveBannerController.h"

#include "ads/core/AdsDataManager.h"

namespace tr {
TR_REGISTER(AdaptiveBannerController)

void AdaptiveBannerController::onEnable() {
  if (showStatus == ShowStatus::OnPanelShown) apply();
}

void AdaptiveBannerController::onDisable() {
  if (showStatus == ShowStatus::OnPanelHidden) apply();
}

void AdaptiveBannerController::apply() {
  AdsDataManager* c = AdsDataManager::Instance.get();
  PrimaryBanner* banner = c ? c->adaptiveBanner.get() : nullptr;
  if (!banner) return;
  if (showHide == ShowHide::Hide)
    banner->hide();
  else if (showHide == ShowHide::Show)
    banner->show();
}

}  // namespace tr
