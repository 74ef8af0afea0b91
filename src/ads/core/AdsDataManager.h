// The ad configuration: one record holding every ad switch, identifier,
// size, position, priority string, cross-promotion address and store link,
// and the primary network's live ad objects that AdsStarter created last.
//
// Each field takes, in turn, its built-in value (below), the value the
// start-up scene stores for it, and whatever the remote settings deliver
// (ZorvoRemote). Every field below has its row in the ad field list
// (AdConfigFields.h), which names its remote key and is what the
// reflection, the remote mapping and --print-ad-config read: a field added
// here gets a row there. Readers look at the fields through Instance at each use and
// keep no copies, so a remote value takes effect at its reader's next look.
//
// Exactly one record lives for the run: the first one created registers as
// Instance and survives scene loads; a copy brought by a later load of the
// start-up scene destroys its own object, and the first keeps its values.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ads/core/AdHandles.h"
#include "ads/core/AdPosition.h"
#include "platform/core/component.h"
#include "platform/core/single_instance.h"
#include "platform/core/reflect.h"

namespace tr {

class AdsDataManager : public Component {
 public:
  TR_COMPONENT(AdsDataManager)

  static inline SingleInstance<AdsDataManager> Instance;

  // -- networks and test modes --
  std::string admobAppID;
  std::string zorvoAppID;
  bool adMobTestMode_TestAdUnits = false;  // every banner and the interstitial use the test units
  bool adMobTestMode_RealAdUnits = false;  // real units, testDeviceIDs declared as test devices
  bool zorvoTestMode = false;
  bool gameTestMode = false;
  std::vector<std::string> testDeviceIDs;

  // -- banners and the interstitial of the primary network --
  bool SmallBannerAdsOnOff = false;
  std::string smallBannerID;
  bool MediumBannerAdsOnOff = false;
  std::string mediumBannerID;
  bool LargeBannerAdsOnOff = false;
  std::string largeBannerID;
  bool AdaptiveBannerAdsOnOff = false;
  std::string adaptiveBannerID;
  std::string interstitialID;

  // -- interstitial placements: switches --
  bool SplashLoadingAdsOnOff = false;  // also: request the primary interstitial at start-up
  bool LevelLoadingAdsOnOff = false;
  bool FailAdsOnOff = false;
  bool CompleteAdsOnOff = false;
  bool PauseAdsOnOff = false;
  bool ExitAdsOnOff = false;

  // -- secondary network placements, rewarded units --
  std::string zorvoImageID;
  std::string zorvoVideoID;
  std::string AdmobRewardedID;
  std::string zorvoRewardedID;

  // -- priority strings ("A" primary, "Z" secondary; first two letters read) --
  std::string SplashLoadingAds;
  std::string LevelLoadingAds;
  std::string FailAds;
  std::string CompleteAds;
  std::string PauseAds;
  std::string ExitAds;
  std::string RewardedAds;  // rewarded network order, "AZ" or "ZA"
  bool RewardedAdsOnOff = false;

  // -- banner anchors where the banners are created --
  AdPosition smallBannerPosition = AdPosition::Top;
  AdPosition mediumBannerPosition = AdPosition::Top;
  AdPosition largeBannerPosition = AdPosition::Top;
  AdPosition adaptiveBannerPosition = AdPosition::Bottom;

  // -- remote-settable values nothing reads --
  bool AutoAnalyticsForProgression = false;
  bool MorethanOneMode = false;
  std::string LevelString;
  std::string ModeString;

  // -- banner sizes, in the primary network's density-independent units --
  int32_t smallBannerWidth = 320;
  int32_t smallBannerHeight = 50;
  int32_t mediumBannerWidth = 320;
  int32_t mediumBannerHeight = 100;
  int32_t largeBannerWidth = 300;
  int32_t largeBannerHeight = 250;

  // -- the primary network's published test identifiers, in its own
  //    formats ("tra-app:" apps; "tra-test:" units always serve test ads) --
  std::string admobTestAppId = "tra-app:test-app";
  std::string admobBannerTestId = "tra-test:banner";
  std::string admobInterTestId = "tra-test:interstitial";
  std::string admobRewardedTestId = "tra-test:rewarded";
  std::string nativeTestId = "tra-test:native";

  // -- cross-promotion switches and display modes --
  bool OfflineIconBannerAdsOnOff = false;
  bool OfflineSmallBannerAdsOnOff = false;
  bool OfflineLargeBannerAdsOnOff = false;
  bool OfflineIconBannerAdsOnOff_1 = false;
  bool OfflineSmallBannerAdsOnOff_1 = false;
  bool OfflineLargeBannerAdsOnOff_1 = false;
  bool OfflineExitInterstitialAdsOnOff = false;
  bool OfflineLoadingInterstitialAdsOnOff = false;
  bool OfflineFailInterstitialAdsOnOff = false;
  bool OfflinePausegInterstitialAdsOnOff = false;
  bool OfflineCompleteInterstitialAdsOnOff = false;
  std::string OfflineIconBannerAds;
  std::string OfflineSmallBannerAds;
  std::string OfflineLargeBannerAds;

  // -- cross-promotion images and store links --
  std::string smallAdTextureWebAddress1, smallAdTextureWebAddress2, smallAdTextureWebAddress3,
      smallAdTextureWebAddress4;
  std::string iconAdTextureWebAddress1, iconAdTextureWebAddress2, iconAdTextureWebAddress3,
      iconAdTextureWebAddress4;
  std::string smallAdTargetLink1, smallAdTargetLink2, smallAdTargetLink3, smallAdTargetLink4;
  std::string iconAdTargetLink1, iconAdTargetLink2, iconAdTargetLink3, iconAdTargetLink4;
  std::string largeAdTextureWebAddress1, largeAdTextureWebAddress2, largeAdTextureWebAddress3,
      largeAdTextureWebAddress4;
  std::string largeAdTargetLink1, largeAdTargetLink2, largeAdTargetLink3, largeAdTargetLink4;
  std::string exitInterAdTextureWebAddress, loadingInterAdTextureWebAddress, failInterAdTextureWebAddress,
      pauseInterAdTextureWebAddress, completeInterAdTextureWebAddress;
  std::string exitInterAdTargetLink, failInterAdTargetLink, completeInterAdTargetLink, pauseInterAdTargetLink,
      loadingInterAdTargetLink;
  std::string OfflineExitAds, OfflinePauseAds, OfflineCompleteAds, OfflineFailAds, OfflineLoadingAds;

  // -- the primary network's ad objects, created by AdsStarter (not scene
  //    values). Other components only call operations on them. --
  BannerHandle smallBanner, mediumBanner, largeBanner, adaptiveBanner;
  InterstitialHandle InterstitialAd;
  RewardedHandle rewardBasedVideoAd;

  void awake() override;
  void onDestroy() override;

  static void reflect(TypeBuilder<AdsDataManager>& t);
};

}  // namespace tr
