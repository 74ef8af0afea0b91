// The smallest rewarded video: one primary-network rewarded ad under its
// own ad unit, loaded when it first runs and again after each close, shown
// on request. It grants nothing.
//
// RewardVideoId left empty takes the ad configuration's rewarded test unit
// (admobRewardedTestId), so no unit is written into the code.
#pragma once
#include <string>

#include "ads/core/AdHandles.h"
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class RewardVideoAds : public Component {
 public:
  TR_COMPONENT(RewardVideoAds)

  std::string RewardVideoId;
  RewardedHandle MyrewardVideoAd;

  void ShowRewardVideo();
  void LoadRewardAd();

  void start() override;
  static void reflect(TypeBuilder<RewardVideoAds>& t) {
    t.field("RewardVideoId", &RewardVideoAds::RewardVideoId)
        .op("ShowRewardVideo", &RewardVideoAds::ShowRewardVideo)
        .op("LoadRewardAd", &RewardVideoAds::LoadRewardAd);
  }
};

}  // namespace tr
