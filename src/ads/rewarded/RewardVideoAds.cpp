/*
 * Creates one rewarded ad at start and reuses it: first load, reload after a close and a show
 * request that finds nothing loaded all go through LoadRewardAd, which holds the consent check.
 */
#include "ads/rewarded/RewardVideoAds.h"

#include "ads/core/AdsDataManager.h"
#include "ads/core/Consent.h"
#include "platform/ads/ad_platform.h"

namespace tr {
TR_REGISTER(RewardVideoAds)

void RewardVideoAds::start() {
  AdPlatform* p = AdPlatform::current();
  if (!p) {
    logError("no ad platform is installed; no rewarded video");
    return;
  }
  if (RewardVideoId.empty())
    if (AdsDataManager* ads = AdsDataManager::Instance.get()) RewardVideoId = ads->admobRewardedTestId;
  MyrewardVideoAd = p->primary().createRewarded(RewardVideoId);
  PrimaryRewarded* ad = MyrewardVideoAd.get();
  if (!ad) return;
  // The listeners are added before the first load, so its result cannot be missed.
  ad->onLoaded.add(this, [this] { logDebug("Rewarded Video ad loaded successfully"); });
  ad->onUserEarnedReward.add(this, [](const AdReward&) {});
  ad->onClosed.add(this, [this] {
    logDebug("Rewarded video has closed");
    LoadRewardAd();
  });
  LoadRewardAd();
}

void RewardVideoAds::LoadRewardAd() {
  PrimaryRewarded* ad = MyrewardVideoAd.get();
  if (!ad) {
    logError("no rewarded ad to load");
    return;
  }
  if (!consentAnswered()) {
    logDebug("no rewarded ad is requested before the consent answer");
    return;
  }
  // An ad already loaded is kept, so repeated calls do not request another.
  if (!ad->isLoaded()) ad->load(consentRequest());
}

void RewardVideoAds::ShowRewardVideo() {
  PrimaryRewarded* ad = MyrewardVideoAd.get();
  if (ad && ad->isLoaded())
    ad->show();
  else
    LoadRewardAd();
}

}  // namespace tr
