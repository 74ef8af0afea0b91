#include "ads/rewarded/RewardedVideoManager.h"
#include "state/game_session.h"

#include "ads/core/AdKitEvents.h"
#include "ads/core/AdStopGame.h"
#include "ads/core/AdsStarter.h"
#include "ads/core/AdKitLookup.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/prefs/prefs.h"
#include "state/pref_keys.h"

namespace tr {
TR_REGISTER(RewardedVideoManager)

using adkit::config;
using adkit::platform;

void RewardedVideoManager::awake() { Instance.registerFirst(*this); }

void RewardedVideoManager::onDestroy() {
  if (listening_)
    if (AdPlatform* p = AdPlatform::current()) p->secondary().removeListener(this);
  listening_ = false;
  if (Instance.get() == this) {
    // The end of the run this manager served (or of a test's engine).
    Instance.unregister(*this);
    GameSession::current().isRewarded = false;
  }
}

void RewardedVideoManager::StartRewardedVideos() {
  GameSession::current().isRewarded = false;
  guardedStep(*this, [&] {
    AdsDataManager& ads = config();
    SecondaryAdNetwork& secondary = platform().secondary();
    if (!listening_) {
      secondary.addListener(this);
      listening_ = true;
    }
    secondary.initialize(ads.zorvoAppID, ads.zorvoTestMode);
    RequestRewardBasedVideo();
    RegisterEvents();
  }, "StartRewardedVideos");
}

void RewardedVideoManager::RequestRewardBasedVideo() {
  // The bootstrap makes the configuration's rewarded ad. Without one (a
  // scene that carries no bootstrap) the manager makes it the same way: a
  // fresh ad for the configured unit replaces the handle and loads.
  if (AdsStarter* starter = AdsStarter::Instance.get()) {
    starter->RequestRewardBasedVideo();
    return;
  }
  AdsDataManager& ads = config();
  ads.rewardBasedVideoAd = platform().primary().createRewarded(ads.AdmobRewardedID);
  if (PrimaryRewarded* ad = ads.rewardBasedVideoAd.get()) ad->load(AdLoadRequest::Builder().build());
}

void RewardedVideoManager::RegisterEvents() {
  guardedStep(*this, [&] {
    RewardedHandle handle = config().rewardBasedVideoAd;
    PrimaryRewarded* ad = handle.get();
    if (!ad) throw AdKitMissing("no rewarded ad to listen to");
    // One set of listeners per ad, or one video would grant twice.
    if (handle == registered_ && registered_) return;
    registered_ = handle;
    ad->onUserEarnedReward.add(this, [this](const AdReward&) { HandleUserEarnedReward(); });
    ad->onFailedToShow.add(this, [this](const AdError&) { releaseGame(); });
    ad->onClosed.add(this, [this] { HandleRewardedAdClosed(); });
  }, "RegisterEvents");
}

void RewardedVideoManager::ShowAd() { ShowAd(std::string()); }

void RewardedVideoManager::ShowAd(const std::string& kind) {
  GameSession::current().isRewarded = true;
  askedKind_ = kind;
  guardedStep(*this, [&] {
    AdsDataManager& ads = config();
    AdPlatform& p = platform();
    auto primaryReady = [&] {
      PrimaryRewarded* ad = ads.rewardBasedVideoAd.get();
      if (!ad) throw AdKitMissing("no rewarded ad was requested");
      return ad->isLoaded();
    };
    auto showPrimary = [&] {
      freezeGame();
      ads.rewardBasedVideoAd->show();
    };
    auto showSecondary = [&] {
      freezeGame();
      p.secondary().show(ads.zorvoRewardedID);
    };
    const std::string& order = ads.RewardedAds;
    if (order == "AZ") {
      if (primaryReady())
        showPrimary();
      else if (p.secondary().isReady(ads.zorvoRewardedID))
        showSecondary();
    } else if (order == "ZA") {
      if (p.secondary().isReady(ads.zorvoRewardedID))
        showSecondary();
      else if (primaryReady())
        showPrimary();
    }
  }, "ShowAd");
}

bool RewardedVideoManager::IsVideoReady() const {
  AdsDataManager* ads = AdsDataManager::Instance.get();
  AdPlatform* p = AdPlatform::current();
  if (!ads || !p || (ads->RewardedAds != "AZ" && ads->RewardedAds != "ZA")) return false;
  PrimaryRewarded* ad = ads->rewardBasedVideoAd.get();
  return (ad && ad->isLoaded()) || p->secondary().isReady(ads->zorvoRewardedID);
}

void RewardedVideoManager::HandleUserEarnedReward() {
  if (!GameSession::current().isRewarded) return;
  Prefs::addInt(keys::Coins, kRewardCoins);
  GameSession::current().isRewarded = false;
  // The game does its part for the kind it asked for (the garage unlocks
  // the car shown), then the scenes' listeners run.
  std::string kind = std::move(askedKind_);
  askedKind_.clear();
  AdKitEvents::current().rewardEarned.raise(kind);
  OnRewardGranted.invoke();
}

void RewardedVideoManager::freezeGame() {
  releaseGame();
  GameObject* o = Engine::current()->createObject("AdStopGame");
  o->addComponent<AdStopGame>();
  freeze_ = o->ref();
}

void RewardedVideoManager::releaseGame() {
  if (GameObject* o = freeze_.get()) o->setActive(false);
  freeze_.reset();
}

void RewardedVideoManager::HandleRewardedAdClosed() {
  releaseGame();
  guardedStep(*this, [&] { RequestRewardBasedVideo(); }, "RequestRewardBasedVideo");
  RegisterEvents();
}

void RewardedVideoManager::onPlacementFinish(const std::string& placementId, SecondaryShowResult result) {
  AdsDataManager* config = AdsDataManager::Instance.get();
  if (config && placementId == config->zorvoRewardedID) releaseGame();
  switch (result) {
    case SecondaryShowResult::Failed:
      logWarning("The ad did not finish due to an error.");
      break;
    case SecondaryShowResult::Skipped:
      break;
    case SecondaryShowResult::Finished: {
      // Only the rewarded placement pays: an interstitial placement that
      // runs to its end while a request is pending is no watched reward.
      AdsDataManager* ads = AdsDataManager::Instance.get();
      if (ads && placementId == ads->zorvoRewardedID) HandleUserEarnedReward();
      break;
    }
  }
}

}  // namespace tr
