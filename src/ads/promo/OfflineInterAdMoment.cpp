/*
 * Turns an enable into one pending request that lateUpdate carries out by operation name.
 */
#include "ads/promo/OfflineInterAdMoment.h"

#include "ads/core/AdPace.h"
#include "ads/promo/OfflineAdsShowManager.h"
#include "platform/core/op_arg.h"

namespace tr {
TR_REGISTER(OfflineInterAdMoment)

void OfflineInterAdMoment::onEnable() { pending_ = true; }

void OfflineInterAdMoment::lateUpdate() {
  // While waiting, pending_ stays set and the next frame asks again.
  if (!pending_ || interstitialMustWait()) return;
  // Cleared before the lookups, so a missing manager or unknown name is not retried every frame.
  pending_ = false;
  OfflineAdsShowManager* manager = OfflineAdsShowManager::Instance.get();
  if (!manager) return;
  if (!manager->callOperation(showAd, OpArg{})) logError("no interstitial operation '" + showAd + "'");
}

}  // namespace tr
