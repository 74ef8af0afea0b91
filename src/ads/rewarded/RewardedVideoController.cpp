/*
 * Requests a primary rewarded ad and shows a video from either network in the configured order.
 * ShowRewardedVideo stores the kind and sets isReward; the end of the video then arrives by one of
 * two routes. The secondary network calls AdFinished, which clears the flag and raises
 * OnUserEarnedRewardEvent after a full view. The primary's reward callback raises that event
 * directly, and the flag is cleared by OnUserEarnedReward, an operation the scene can bind.
 */
#include "ads/rewarded/RewardedVideoController.h"

#include <array>

#include "ads/core/AdKitLookup.h"
#include "platform/prefs/prefs.h"
#include "state/pref_keys.h"

namespace tr {
TR_REGISTER(RewardedVideoController)

using adkit::config;
using adkit::platform;

namespace {

// A new kind must be added here too: for one not listed, AdFinished returns early, raising no
// event and leaving isReward set.
constexpr std::array<const char*, 7> kKinds{"cash", "mode", "model", "level", "timer", "levelrespawn", "double"};

}  // namespace

void RewardedVideoController::reflect(TypeBuilder<RewardedVideoController>& t) {
  t.field("OnAdLoadedEvent", &RewardedVideoController::OnAdLoadedEvent)
      .field("OnAdFailedToLoadEvent", &RewardedVideoController::OnAdFailedToLoadEvent)
      .field("OnAdOpeningEvent", &RewardedVideoController::OnAdOpeningEvent)
      .field("OnAdFailedToShowEvent", &RewardedVideoController::OnAdFailedToShowEvent)
      .field("OnUserEarnedRewardEvent", &RewardedVideoController::OnUserEarnedRewardEvent)
      .field("OnAdClosedEvent", &RewardedVideoController::OnAdClosedEvent)
      .field("OnAdLeavingApplicationEvent", &RewardedVideoController::OnAdLeavingApplicationEvent)
      .field("isReward", &RewardedVideoController::isReward)
      .op("RequestRewardedVideos", &RewardedVideoController::RequestRewardedVideos)
      .op("ShowRewardedVideo", &RewardedVideoController::ShowRewardedVideo)
      .op("OnUserEarnedReward", &RewardedVideoController::OnUserEarnedReward);
}

bool RewardedVideoController::knownKind(const std::string& kind) {
  for (const char* k : kKinds)
    if (kind == k) return true;
  return false;
}

void RewardedVideoController::awake() { Instance.registerFirst(*this); }

void RewardedVideoController::onDestroy() { Instance.unregister(*this); }

void RewardedVideoController::start() {
  AdsDataManager* ads = AdsDataManager::Instance.get();
  if (!ads || !ads->RewardedAdsOnOff) return;
  // Checked before the request, so running without an ad platform leaves a debug line and never
  // enters the guarded step.
  if (!AdPlatform::current()) {
    logDebug("no ad platform: no rewarded ad is requested");
    return;
  }
  RequestRewardedAd();
}

void RewardedVideoController::RequestRewardedAd() {
  guardedStep(*this, [&] {
    AdsDataManager& ads = config();
    if (!ads.RewardedAdsOnOff) return;
    // Replaces the earlier handle, so readiness checks and shows refer to the new ad from here on.
    whichAd = platform().primary().createRewarded(ads.AdmobRewardedID);
    PrimaryRewarded* ad = whichAd.get();
    if (!ad) throw AdKitMissing("the primary network made no rewarded ad");
    ad->load(AdLoadRequest::Builder().build());
    ad->onLoaded.add(this, [this] { OnAdLoadedEvent.invoke(); });
    ad->onFailedToLoad.add(this, [this](const AdError&) { OnAdFailedToLoadEvent.invoke(); });
    ad->onOpening.add(this, [this] { OnAdOpeningEvent.invoke(); });
    ad->onFailedToShow.add(this, [this](const AdError&) { OnAdFailedToShowEvent.invoke(); });
    ad->onClosed.add(this, [this] { OnAdClosedEvent.invoke(); });
    ad->onUserEarnedReward.add(this, [this](const AdReward&) { OnUserEarnedRewardEvent.invoke(); });
  }, "RequestRewardedAd");
}

void RewardedVideoController::ShowRewardedVideo(const std::string& kind) {
  // Stored ahead of the switch and lookups, so the kind is recorded even when no video shows.
  // AdFinished reads it back, as its callback carries only the result.
  Prefs::setString(keys::Rewarded, kind);
  guardedStep(*this, [&] {
    AdsDataManager& ads = config();
    if (!ads.RewardedAdsOnOff) return;
    SecondaryAdNetwork& secondary = platform().secondary();
    // Evaluated only when the order reaches the primary network: under "ZA" with a showable
    // secondary ad, a primary ad never requested does not end the step.
    auto primaryLoaded = [&] {
      PrimaryRewarded* ad = whichAd.get();
      if (!ad) throw AdKitMissing("no rewarded ad was requested");
      return ad->isLoaded();
    };
    Ref<RewardedVideoController> self(this);
    auto finished = [self](SecondaryShowResult r) {
      if (RewardedVideoController* c = self.get()) c->AdFinished(r);
    };
    if (ads.RewardedAds == "AZ") {
      if (primaryLoaded()) {
        // Set before show, so a callback that arrives during the call already finds it.
        isReward = true;
        whichAd->show();
        return;
      }
      isReward = true;
      PlacementContent content = secondary.placementContent(ads.zorvoRewardedID);
      if (content.isShowableAd()) content.show(finished);
    } else if (ads.RewardedAds == "ZA") {
      PlacementContent content = secondary.placementContent(ads.zorvoRewardedID);
      if (content.isShowableAd()) {
        isReward = true;
        content.show(finished);
        return;
      }
      isReward = true;
      if (primaryLoaded()) whichAd->show();
    }
  }, "ShowRewardedVideo");
}

void RewardedVideoController::AdFinished(SecondaryShowResult result) {
  guardedStep(*this, [&] {
    if (!knownKind(Prefs::getString(keys::Rewarded)) || !isReward) return;
    // Cleared whatever the result, so a repeated callback is ignored. It precedes the event
    // because a listener may ask for another video, whose flag must survive.
    isReward = false;
    if (result == SecondaryShowResult::Finished) OnUserEarnedRewardEvent.invoke();
  }, "AdFinished");
}

void RewardedVideoController::OnUserEarnedReward() {
  // Raises no event itself, so it can be bound to OnUserEarnedRewardEvent without looping.
  if (knownKind(Prefs::getString(keys::Rewarded)) && isReward) isReward = false;
}

bool RewardedVideoController::IsVideoReady() const {
  AdsDataManager* ads = AdsDataManager::Instance.get();
  AdPlatform* p = AdPlatform::current();
  // RewardedVideoButton asks on every update, so something missing gives a plain false, not an
  // exception. "AZ" and "ZA" give the same answer, since each falls back to the other network.
  if (!ads || !p || !ads->RewardedAdsOnOff || (ads->RewardedAds != "AZ" && ads->RewardedAds != "ZA")) return false;
  PrimaryRewarded* ad = whichAd.get();
  return (ad && ad->isLoaded()) || p->secondary().isReady(ads->zorvoRewardedID);
}

}  // namespace tr
