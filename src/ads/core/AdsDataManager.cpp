#include "ads/core/AdsDataManager.h"
#include "platform/core/instance_reset.h"

#include "ads/core/SingleInstance.h"

namespace tr {
TR_REGISTER(AdsDataManager)

TR_RESET_ON_ENGINE_START(AdsDataManager) {
  AdsDataManager::Instance.reset();
  AdsDataManager::isAdsInit = false;
}

void AdsDataManager::awake() { registerSingleInstance(*this, Instance); }

void AdsDataManager::onDestroy() {
  if (Instance.get() != this) return;
  Instance.reset();
  // The flag belongs to the run this record served.
  isAdsInit = false;
}

void AdsDataManager::reflect(TypeBuilder<AdsDataManager>& t) {
  // Every scene-set field, in declared order (the ad object handles are not
  // scene values).
  t.field("admobAppID", &AdsDataManager::admobAppID)
      .field("zorvoAppID", &AdsDataManager::zorvoAppID)
      .field("adMobTestMode_TestAdUnits", &AdsDataManager::adMobTestMode_TestAdUnits)
      .field("adMobTestMode_RealAdUnits", &AdsDataManager::adMobTestMode_RealAdUnits)
      .field("zorvoTestMode", &AdsDataManager::zorvoTestMode)
      .field("gameTestMode", &AdsDataManager::gameTestMode)
      .field("testDeviceIDs", &AdsDataManager::testDeviceIDs)
      .field("SmallBannerAdsOnOff", &AdsDataManager::SmallBannerAdsOnOff)
      .field("smallBannerID", &AdsDataManager::smallBannerID)
      .field("MediumBannerAdsOnOff", &AdsDataManager::MediumBannerAdsOnOff)
      .field("mediumBannerID", &AdsDataManager::mediumBannerID)
      .field("LargeBannerAdsOnOff", &AdsDataManager::LargeBannerAdsOnOff)
      .field("largeBannerID", &AdsDataManager::largeBannerID)
      .field("AdaptiveBannerAdsOnOff", &AdsDataManager::AdaptiveBannerAdsOnOff)
      .field("adaptiveBannerID", &AdsDataManager::adaptiveBannerID)
      .field("interstitialID", &AdsDataManager::interstitialID)
      .field("SplashLoadingAdsOnOff", &AdsDataManager::SplashLoadingAdsOnOff)
      .field("LevelLoadingAdsOnOff", &AdsDataManager::LevelLoadingAdsOnOff)
      .field("FailAdsOnOff", &AdsDataManager::FailAdsOnOff)
      .field("CompleteAdsOnOff", &AdsDataManager::CompleteAdsOnOff)
      .field("PauseAdsOnOff", &AdsDataManager::PauseAdsOnOff)
      .field("ExitAdsOnOff", &AdsDataManager::ExitAdsOnOff)
      .field("zorvoImageID", &AdsDataManager::zorvoImageID)
      .field("zorvoVideoID", &AdsDataManager::zorvoVideoID)
      .field("AdmobRewardedID", &AdsDataManager::AdmobRewardedID)
      .field("zorvoRewardedID", &AdsDataManager::zorvoRewardedID)
      .field("SplashLoadingAds", &AdsDataManager::SplashLoadingAds)
      .field("LevelLoadingAds", &AdsDataManager::LevelLoadingAds)
      .field("FailAds", &AdsDataManager::FailAds)
      .field("CompleteAds", &AdsDataManager::CompleteAds)
      .field("PauseAds", &AdsDataManager::PauseAds)
      .field("ExitAds", &AdsDataManager::ExitAds)
      .field("RewardedAds", &AdsDataManager::RewardedAds)
      .field("RewardedAdsOnOff", &AdsDataManager::RewardedAdsOnOff)
      .field("smallBannerPosition", &AdsDataManager::smallBannerPosition)
      .field("mediumBannerPosition", &AdsDataManager::mediumBannerPosition)
      .field("largeBannerPosition", &AdsDataManager::largeBannerPosition)
      .field("adaptiveBannerPosition", &AdsDataManager::adaptiveBannerPosition)
      .field("AutoAnalyticsForProgression", &AdsDataManager::AutoAnalyticsForProgression)
      .field("MorethanOneMode", &AdsDataManager::MorethanOneMode)
      .field("LevelString", &AdsDataManager::LevelString)
      .field("ModeString", &AdsDataManager::ModeString)
      .field("smallBannerWidth", &AdsDataManager::smallBannerWidth)
      .field("smallBannerHeight", &AdsDataManager::smallBannerHeight)
      .field("mediumBannerWidth", &AdsDataManager::mediumBannerWidth)
      .field("mediumBannerHeight", &AdsDataManager::mediumBannerHeight)
      .field("largeBannerWidth", &AdsDataManager::largeBannerWidth)
      .field("largeBannerHeight", &AdsDataManager::largeBannerHeight)
      .field("admobTestAppId", &AdsDataManager::admobTestAppId)
      .field("admobBannerTestId", &AdsDataManager::admobBannerTestId)
      .field("admobInterTestId", &AdsDataManager::admobInterTestId)
      .field("admobRewardedTestId", &AdsDataManager::admobRewardedTestId)
      .field("nativeTestId", &AdsDataManager::nativeTestId)
      .field("OfflineIconBannerAdsOnOff", &AdsDataManager::OfflineIconBannerAdsOnOff)
      .field("OfflineSmallBannerAdsOnOff", &AdsDataManager::OfflineSmallBannerAdsOnOff)
      .field("OfflineLargeBannerAdsOnOff", &AdsDataManager::OfflineLargeBannerAdsOnOff)
      .field("OfflineIconBannerAdsOnOff_1", &AdsDataManager::OfflineIconBannerAdsOnOff_1)
      .field("OfflineSmallBannerAdsOnOff_1", &AdsDataManager::OfflineSmallBannerAdsOnOff_1)
      .field("OfflineLargeBannerAdsOnOff_1", &AdsDataManager::OfflineLargeBannerAdsOnOff_1)
      .field("OfflineExitInterstitialAdsOnOff", &AdsDataManager::OfflineExitInterstitialAdsOnOff)
      .field("OfflineLoadingInterstitialAdsOnOff", &AdsDataManager::OfflineLoadingInterstitialAdsOnOff)
      .field("OfflineFailInterstitialAdsOnOff", &AdsDataManager::OfflineFailInterstitialAdsOnOff)
      .field("OfflinePausegInterstitialAdsOnOff", &AdsDataManager::OfflinePausegInterstitialAdsOnOff)
      .field("OfflineCompleteInterstitialAdsOnOff", &AdsDataManager::OfflineCompleteInterstitialAdsOnOff)
      .field("OfflineIconBannerAds", &AdsDataManager::OfflineIconBannerAds)
      .field("OfflineSmallBannerAds", &AdsDataManager::OfflineSmallBannerAds)
      .field("OfflineLargeBannerAds", &AdsDataManager::OfflineLargeBannerAds)
      .field("smallAdTextureWebAddress1", &AdsDataManager::smallAdTextureWebAddress1)
      .field("smallAdTextureWebAddress2", &AdsDataManager::smallAdTextureWebAddress2)
      .field("smallAdTextureWebAddress3", &AdsDataManager::smallAdTextureWebAddress3)
      .field("smallAdTextureWebAddress4", &AdsDataManager::smallAdTextureWebAddress4)
      .field("iconAdTextureWebAddress1", &AdsDataManager::iconAdTextureWebAddress1)
      .field("iconAdTextureWebAddress2", &AdsDataManager::iconAdTextureWebAddress2)
      .field("iconAdTextureWebAddress3", &AdsDataManager::iconAdTextureWebAddress3)
      .field("iconAdTextureWebAddress4", &AdsDataManager::iconAdTextureWebAddress4)
      .field("smallAdTargetLink1", &AdsDataManager::smallAdTargetLink1)
      .field("smallAdTargetLink2", &AdsDataManager::smallAdTargetLink2)
      .field("smallAdTargetLink3", &AdsDataManager::smallAdTargetLink3)
      .field("smallAdTargetLink4", &AdsDataManager::smallAdTargetLink4)
      .field("iconAdTargetLink1", &AdsDataManager::iconAdTargetLink1)
      .field("iconAdTargetLink2", &AdsDataManager::iconAdTargetLink2)
      .field("iconAdTargetLink3", &AdsDataManager::iconAdTargetLink3)
      .field("iconAdTargetLink4", &AdsDataManager::iconAdTargetLink4)
      .field("largeAdTextureWebAddress1", &AdsDataManager::largeAdTextureWebAddress1)
      .field("largeAdTextureWebAddress2", &AdsDataManager::largeAdTextureWebAddress2)
      .field("largeAdTextureWebAddress3", &AdsDataManager::largeAdTextureWebAddress3)
      .field("largeAdTextureWebAddress4", &AdsDataManager::largeAdTextureWebAddress4)
      .field("largeAdTargetLink1", &AdsDataManager::largeAdTargetLink1)
      .field("largeAdTargetLink2", &AdsDataManager::largeAdTargetLink2)
      .field("largeAdTargetLink3", &AdsDataManager::largeAdTargetLink3)
      .field("largeAdTargetLink4", &AdsDataManager::largeAdTargetLink4)
      .field("exitInterAdTextureWebAddress", &AdsDataManager::exitInterAdTextureWebAddress)
      .field("loadingInterAdTextureWebAddress", &AdsDataManager::loadingInterAdTextureWebAddress)
      .field("failInterAdTextureWebAddress", &AdsDataManager::failInterAdTextureWebAddress)
      .field("pauseInterAdTextureWebAddress", &AdsDataManager::pauseInterAdTextureWebAddress)
      .field("completeInterAdTextureWebAddress", &AdsDataManager::completeInterAdTextureWebAddress)
      .field("exitInterAdTargetLink", &AdsDataManager::exitInterAdTargetLink)
      .field("failInterAdTargetLink", &AdsDataManager::failInterAdTargetLink)
      .field("completeInterAdTargetLink", &AdsDataManager::completeInterAdTargetLink)
      .field("pauseInterAdTargetLink", &AdsDataManager::pauseInterAdTargetLink)
      .field("loadingInterAdTargetLink", &AdsDataManager::loadingInterAdTargetLink)
      .field("OfflineExitAds", &AdsDataManager::OfflineExitAds)
      .field("OfflinePauseAds", &AdsDataManager::OfflinePauseAds)
      .field("OfflineCompleteAds", &AdsDataManager::OfflineCompleteAds)
      .field("OfflineFailAds", &AdsDataManager::OfflineFailAds)
      .field("OfflineLoadingAds", &AdsDataManager::OfflineLoadingAds)
      .field("InterstitialCooldownSeconds", &AdsDataManager::InterstitialCooldownSeconds);
}

}  // namespace tr
