#include "ads/core/ZorvoRemote.h"

#include "ads/core/AdsDataManager.h"
#include "platform/net/remote_settings.h"

namespace tr {
TR_REGISTER(ZorvoRemote)

namespace {

#define B(key, f) RemoteKey{key, #f, &AdsDataManager::f, nullptr}
#define S(key, f) RemoteKey{key, #f, nullptr, &AdsDataManager::f}

// Every key is spelled like its field, except "adMobAppID" (admobAppID).
const RemoteKey kKeys[] = {
    S("adMobAppID", admobAppID),
    S("zorvoAppID", zorvoAppID),
    B("adMobTestMode_RealAdUnits", adMobTestMode_RealAdUnits),
    B("adMobTestMode_TestAdUnits", adMobTestMode_TestAdUnits),
    B("zorvoTestMode", zorvoTestMode),
    B("gameTestMode", gameTestMode),
    B("SmallBannerAdsOnOff", SmallBannerAdsOnOff),
    B("MediumBannerAdsOnOff", MediumBannerAdsOnOff),
    B("LargeBannerAdsOnOff", LargeBannerAdsOnOff),
    B("AdaptiveBannerAdsOnOff", AdaptiveBannerAdsOnOff),
    B("SplashLoadingAdsOnOff", SplashLoadingAdsOnOff),
    B("LevelLoadingAdsOnOff", LevelLoadingAdsOnOff),
    B("FailAdsOnOff", FailAdsOnOff),
    B("CompleteAdsOnOff", CompleteAdsOnOff),
    B("PauseAdsOnOff", PauseAdsOnOff),
    B("RewardedAdsOnOff", RewardedAdsOnOff),
    B("AutoAnalyticsForProgression", AutoAnalyticsForProgression),
    B("MorethanOneMode", MorethanOneMode),
    S("smallBannerID", smallBannerID),
    S("mediumBannerID", mediumBannerID),
    S("largeBannerID", largeBannerID),
    S("adaptiveBannerID", adaptiveBannerID),
    S("interstitialID", interstitialID),
    S("zorvoImageID", zorvoImageID),
    S("zorvoVideoID", zorvoVideoID),
    S("AdmobRewardedID", AdmobRewardedID),
    S("zorvoRewardedID", zorvoRewardedID),
    S("LevelString", LevelString),
    S("ModeString", ModeString),
    S("SplashLoadingAds", SplashLoadingAds),
    S("LevelLoadingAds", LevelLoadingAds),
    S("FailAds", FailAds),
    S("PauseAds", PauseAds),
    S("CompleteAds", CompleteAds),
    S("RewardedAds", RewardedAds),
    B("OfflineIconBannerAdsOnOff", OfflineIconBannerAdsOnOff),
    B("OfflineSmallBannerAdsOnOff", OfflineSmallBannerAdsOnOff),
    B("OfflineLargeBannerAdsOnOff", OfflineLargeBannerAdsOnOff),
    B("OfflineIconBannerAdsOnOff_1", OfflineIconBannerAdsOnOff_1),
    B("OfflineSmallBannerAdsOnOff_1", OfflineSmallBannerAdsOnOff_1),
    B("OfflineLargeBannerAdsOnOff_1", OfflineLargeBannerAdsOnOff_1),
    B("OfflineExitInterstitialAdsOnOff", OfflineExitInterstitialAdsOnOff),
    B("OfflineLoadingInterstitialAdsOnOff", OfflineLoadingInterstitialAdsOnOff),
    B("OfflineFailInterstitialAdsOnOff", OfflineFailInterstitialAdsOnOff),
    B("OfflinePausegInterstitialAdsOnOff", OfflinePausegInterstitialAdsOnOff),
    B("OfflineCompleteInterstitialAdsOnOff", OfflineCompleteInterstitialAdsOnOff),
    S("OfflineIconBannerAds", OfflineIconBannerAds),
    S("OfflineSmallBannerAds", OfflineSmallBannerAds),
    S("OfflineLargeBannerAds", OfflineLargeBannerAds),
    S("iconAdTextureWebAddress1", iconAdTextureWebAddress1),
    S("iconAdTextureWebAddress2", iconAdTextureWebAddress2),
    S("iconAdTextureWebAddress3", iconAdTextureWebAddress3),
    S("iconAdTextureWebAddress4", iconAdTextureWebAddress4),
    S("smallAdTextureWebAddress1", smallAdTextureWebAddress1),
    S("smallAdTextureWebAddress2", smallAdTextureWebAddress2),
    S("smallAdTextureWebAddress3", smallAdTextureWebAddress3),
    S("smallAdTextureWebAddress4", smallAdTextureWebAddress4),
    S("iconAdTargetLink1", iconAdTargetLink1),
    S("iconAdTargetLink2", iconAdTargetLink2),
    S("iconAdTargetLink3", iconAdTargetLink3),
    S("iconAdTargetLink4", iconAdTargetLink4),
    S("smallAdTargetLink1", smallAdTargetLink1),
    S("smallAdTargetLink2", smallAdTargetLink2),
    S("smallAdTargetLink3", smallAdTargetLink3),
    S("smallAdTargetLink4", smallAdTargetLink4),
    S("largeAdTextureWebAddress1", largeAdTextureWebAddress1),
    S("largeAdTextureWebAddress2", largeAdTextureWebAddress2),
    S("largeAdTextureWebAddress3", largeAdTextureWebAddress3),
    S("largeAdTextureWebAddress4", largeAdTextureWebAddress4),
    S("exitInterAdTextureWebAddress", exitInterAdTextureWebAddress),
    S("loadingInterAdTextureWebAddress", loadingInterAdTextureWebAddress),
    S("failInterAdTextureWebAddress", failInterAdTextureWebAddress),
    S("pauseInterAdTextureWebAddress", pauseInterAdTextureWebAddress),
    S("completeInterAdTextureWebAddress", completeInterAdTextureWebAddress),
    S("exitInterAdTargetLink", exitInterAdTargetLink),
    S("failInterAdTargetLink", failInterAdTargetLink),
    S("completeInterAdTargetLink", completeInterAdTargetLink),
    S("pauseInterAdTargetLink", pauseInterAdTargetLink),
    S("loadingInterAdTargetLink", loadingInterAdTargetLink),};
static_assert(std::size(kKeys) == 79);
#undef B
#undef S

}  // namespace

std::span<const RemoteKey> ZorvoRemote::keys() { return kKeys; }

void ZorvoRemote::awake() {
  RemoteSettingsService* service = RemoteSettingsService::current();
  if (!service) {
    logWarning("no remote settings service; the ad configuration keeps its scene values");
    return;
  }
  listener_ = service->addCompletionListener(this, [this](bool fromServer, bool changed, int response) {
    HandleRemoteSettings(fromServer, changed, response);
  });
}

void ZorvoRemote::onDestroy() {
  if (RemoteSettingsService* service = RemoteSettingsService::current(); service && listener_)
    service->removeCompletionListener(listener_);
  listener_ = 0;
}

void ZorvoRemote::HandleRemoteSettings(bool, bool, int32_t) {
  RemoteSettingsService* service = RemoteSettingsService::current();
  if (!service) return;
  // The record is looked up again for every key, as a reader would.
  for (const RemoteKey& k : kKeys) {
    AdsDataManager* config = AdsDataManager::Instance.get();
    if (!config) return;
    if (k.boolField)
      config->*k.boolField = service->getBool(k.key, config->*k.boolField);
    else
      config->*k.stringField = service->getString(k.key, config->*k.stringField);
  }
}

}  // namespace tr
