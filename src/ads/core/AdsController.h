// The interstitial placements: six operations, one per fixed point of the
// game (splash loading, exit, level loading, fail, complete, pause), each
// trying its placement's priority string when its switch is on. "A" is the
// primary network's interstitial, "Z" the secondary network's video
// placement and then its image placement; the first two letters are read,
// the first network with an ad ready shows it, nothing waits or retries.
//
// While an interstitial it showed stands on screen, an AdStopGame object
// keeps the game frozen (see AdStopGame.h).
//
// One persistent instance, registered like the ad configuration.
#pragma once
#include <string>

#include "ads/core/PanelType.h"
#include "platform/core/component.h"
#include "platform/core/single_instance.h"
#include "platform/core/reflect.h"

namespace tr {

class AdsController : public Component {
 public:
  TR_COMPONENT(AdsController)
  using PanelType = tr::PanelType;
  static inline SingleInstance<AdsController> Instance;

  void awake() override;
  void onDestroy() override;

  void ShowSplashLoadingAds();
  void ShowExitAds();
  void ShowLevelLoadingAds();
  void ShowFailAds();
  void ShowCompleteAds();
  void ShowPauseAds();
  void ShowInterstital(const std::string& priority, bool OnOffStatus);

  static void reflect(TypeBuilder<AdsController>& t) {
    t.op("ShowSplashLoadingAds", &AdsController::ShowSplashLoadingAds)
        .op("ShowExitAds", &AdsController::ShowExitAds)
        .op("ShowLevelLoadingAds", &AdsController::ShowLevelLoadingAds)
        .op("ShowFailAds", &AdsController::ShowFailAds)
        .op("ShowCompleteAds", &AdsController::ShowCompleteAds)
        .op("ShowPauseAds", &AdsController::ShowPauseAds);
  }

 private:
  // One network letter's try; true when it showed an ad.
  bool tryPrimary();
  bool trySecondary();
};

}  // namespace tr
