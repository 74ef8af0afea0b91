// Rewarded videos for scene controls: ShowRewardedVideo stores the reward
// kind under "Rewarded" and shows a video in the configured order; the
// primary network's ad events come out as seven events whose listeners are
// set in the scene (a scene of its own reaches them through
// RewardedVideoRelay). The controller grants nothing: the listeners of
// OnUserEarnedRewardEvent do.
//
// A secondary video that runs to its end raises OnUserEarnedRewardEvent as
// well, so a step asked for by a control advances whichever network
// played it. No new ad is requested after a video by itself; a listener of
// OnAdClosedEvent calls RequestRewardedVideos.
//
// One persistent instance.
#pragma once
#include <string>

#include "ads/core/AdHandles.h"
#include "platform/ads/ad_types.h"
#include "platform/core/component.h"
#include "platform/core/single_instance.h"
#include "platform/core/event.h"
#include "platform/core/reflect.h"

namespace tr {

class RewardedVideoController : public Component {
 public:
  TR_COMPONENT(RewardedVideoController)

  static inline SingleInstance<RewardedVideoController> Instance;
  // The primary rewarded ad created last; empty until the first request.
  RewardedHandle whichAd;
  Event OnAdLoadedEvent;
  Event OnAdFailedToLoadEvent;
  Event OnAdOpeningEvent;
  Event OnAdFailedToShowEvent;
  Event OnUserEarnedRewardEvent;
  Event OnAdClosedEvent;
  Event OnAdLeavingApplicationEvent;  // never raised
  // A video was asked for and has not finished.
  bool isReward = false;

  // The kinds a control may ask with; AdFinished knows only these.
  static bool knownKind(const std::string& kind);

  void RequestRewardedAd();
  void RequestRewardedVideos() { RequestRewardedAd(); }
  void ShowRewardedVideo(const std::string& kind);
  // The secondary network's finish callback.
  void AdFinished(SecondaryShowResult result);
  void OnUserEarnedReward();
  // Whether ShowRewardedVideo would show a video now.
  bool IsVideoReady() const;

  void awake() override;
  void start() override;
  void onDestroy() override;
  static void reflect(TypeBuilder<RewardedVideoController>& t);
};

}  // namespace tr
