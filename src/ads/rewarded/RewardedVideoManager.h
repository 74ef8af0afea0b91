// The rewarded video that the game's own code asks for: the garage's
// unlock-car-by-video and the level's reward buttons record a reward kind
// under "Reward" and call ShowAd(kind). The manager shows a video on the
// network that the ad configuration's order ("AZ" / "ZA") names first when
// it has one ready, else on the other; when the network reports the video
// watched, it grants: 500 coins, then AdKitEvents::rewardEarned with the
// kind asked for (the garage unlocks the car shown for "Car"). Each request
// grants at most once (GameSession::isRewarded).
//
// After every grant it raises OnRewardGranted; a scene listens through a
// RewardGrantListener (the level applies "skip", "double" and "time" so).
//
// One persistent instance, started by the ad bootstrap
// (StartRewardedVideos). Every primary rewarded ad it is handed carries its
// listeners exactly once; a closed video is replaced by a fresh one.
#pragma once
#include <string>

#include "ads/core/AdHandles.h"
#include "platform/ads/secondary_network.h"
#include "platform/core/component.h"
#include "platform/core/single_instance.h"
#include "platform/core/event.h"
#include "platform/core/reflect.h"

namespace tr {

class RewardedVideoManager : public Component, public SecondaryListener {
 public:
  TR_COMPONENT(RewardedVideoManager)

  static constexpr int32_t kRewardCoins = 500;

  static inline SingleInstance<RewardedVideoManager> Instance;
  // Raised after each grant, when "Coins" (and the garage) are up to date.
  // Run-time listeners only: scenes reach it through RewardGrantListener.
  Event OnRewardGranted;

  void StartRewardedVideos();
  void RegisterEvents();
  // Asks for a video whose reward is `kind`; the scene-callable ShowAd()
  // asks for one of no kind (the coins only).
  void ShowAd(const std::string& kind);
  void ShowAd();
  // Whether ShowAd would show a video now (for the reward buttons' look).
  bool IsVideoReady() const;

  // -- secondary network listener --
  void onPlacementFinish(const std::string& placementId, SecondaryShowResult result) override;

  void awake() override;
  void onDestroy() override;
  static void reflect(TypeBuilder<RewardedVideoManager>& t) {
    t.op("ShowAd", static_cast<void (RewardedVideoManager::*)()>(&RewardedVideoManager::ShowAd))
        .op("StartRewardedVideos", &RewardedVideoManager::StartRewardedVideos);
  }

 private:
  void HandleUserEarnedReward();
  void HandleRewardedAdClosed();
  void RequestRewardBasedVideo();
  // While a video stands on screen the game underneath is frozen by an
  // AdStopGame object, as for interstitials; switched off when it ends.
  void freezeGame();
  void releaseGame();
  ObjectRef freeze_;
  std::string askedKind_;       // the kind of the pending request
  bool listening_ = false;      // registered with the secondary network
  RewardedHandle registered_;   // the primary ad that carries our listeners
};

}  // namespace tr
