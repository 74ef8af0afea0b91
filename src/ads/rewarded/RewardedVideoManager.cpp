#include "ads/rewarded/RewardedVideoManager.h"
#include "state/game_session.h"

#include "ads/core/AdKitEvents.h"
#include "ads/core/AdStopGame.h"
#include "ads/core/AdsStarter.h"
#include "ads/core/AdKitLookup.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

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
  show_.reset();
}

void RewardedVideoManager::StartRewardedVideos() {
  // A show still on screen keeps its record: its end settles it.
  if (!show_) GameSession::current().isRewarded = false;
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
    // Each listener knows its ad, so an ad's report settles only a show of
    // that ad.
    ad->onUserEarnedReward.add(this, [this, handle](const AdReward&) { HandleUserEarnedReward(handle); });
    ad->onFailedToShow.add(this, [this, handle](const AdError&) { endPrimaryShow(handle); });
    ad->onClosed.add(this, [this, handle] { HandleRewardedAdClosed(handle); });
  }, "RegisterEvents");
}

void RewardedVideoManager::ShowAd() { ShowAd(std::string()); }

void RewardedVideoManager::ShowAd(const std::string& kind) {
  if (show_) {
    logWarning("a rewarded video asked for earlier is still on screen; this request shows nothing");
    return;
  }
  bool started = false;
  guardedStep(*this, [&] {
    AdsDataManager& ads = config();
    AdPlatform& p = platform();
    auto primaryReady = [&] {
      PrimaryRewarded* ad = ads.rewardBasedVideoAd.get();
      if (!ad) throw AdKitMissing("no rewarded ad was requested");
      return ad->isLoaded();
    };
    // What the show is for and where it plays are fixed now: a remote
    // change of the placement while it plays changes neither.
    auto showPrimary = [&] {
      show_ = Show{kind, false, {}, ads.rewardBasedVideoAd};
      GameSession::current().isRewarded = true;
      freezeGame();
      ads.rewardBasedVideoAd->show();
      started = true;
    };
    auto showSecondary = [&] {
      show_ = Show{kind, true, ads.zorvoRewardedID, {}};
      GameSession::current().isRewarded = true;
      freezeGame();
      p.secondary().show(show_->placement);
      started = true;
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
  // A show that failed to start leaves nothing pending and nothing frozen.
  if (!started && show_) endShow();
}

bool RewardedVideoManager::IsVideoReady() const {
  AdsDataManager* ads = AdsDataManager::Instance.get();
  AdPlatform* p = AdPlatform::current();
  if (!ads || !p || (ads->RewardedAds != "AZ" && ads->RewardedAds != "ZA")) return false;
  PrimaryRewarded* ad = ads->rewardBasedVideoAd.get();
  return (ad && ad->isLoaded()) || p->secondary().isReady(ads->zorvoRewardedID);
}

void RewardedVideoManager::grant() {
  if (!show_ || !GameSession::current().isRewarded) return;
  GameSession::current().isRewarded = false;
  // The game pays for the kind it asked for (coins, the car chosen, the
  // level's part), then the scenes' listeners run.
  AdKitEvents::current().rewardEarned.raise(show_->kind);
  OnRewardGranted.invoke();
}

void RewardedVideoManager::HandleUserEarnedReward(const RewardedHandle& ad) {
  if (!show_ || show_->secondary || show_->ad != ad) return;  // not a show of ours
  grant();
}

void RewardedVideoManager::endShow() {
  show_.reset();
  GameSession::current().isRewarded = false;
  releaseGame();
}

void RewardedVideoManager::endPrimaryShow(const RewardedHandle& ad) {
  if (show_ && !show_->secondary && show_->ad == ad) endShow();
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

void RewardedVideoManager::HandleRewardedAdClosed(const RewardedHandle& ad) {
  endPrimaryShow(ad);
  guardedStep(*this, [&] { RequestRewardBasedVideo(); }, "RequestRewardBasedVideo");
  RegisterEvents();
}

void RewardedVideoManager::onPlacementFinish(const std::string& placementId, SecondaryShowResult result) {
  // Only the placement this manager showed, as it was named when the show
  // started: an interstitial placement, or a video the controller showed,
  // is none of its business.
  if (!show_ || !show_->secondary || placementId != show_->placement) return;
  switch (result) {
    case SecondaryShowResult::Failed:
      logWarning("The ad did not finish due to an error.");
      break;
    case SecondaryShowResult::Skipped:
      break;
    case SecondaryShowResult::Finished:
      grant();
      break;
  }
  endShow();
}

}  // namespace tr
