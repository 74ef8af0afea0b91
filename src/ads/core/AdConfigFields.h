// The one list of the ad configuration's fields (AdsDataManager): for each,
// in declared order, its name, its member (and so its type), and the remote
// settings key that feeds it with its place in the remote read. The record's
// reflection (scene loading, copying, dumps), the remote mapping
// (ZorvoRemote) and --print-ad-config all read this list, so a field added
// to the record gets its row here and nowhere else.
//
// A remote key is spelled like its field except "adMobAppID"; the keys are
// read in their own order (`order`), which is not the declared one. Only
// bool and string fields have remote keys (checked below). The six ad
// object handles are listed too, so --print-ad-config shows them, but they
// are no scene values and reflection skips them.
#pragma once
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "ads/core/AdsDataManager.h"

namespace tr {

using AdFieldMember =
    std::variant<bool AdsDataManager::*, std::string AdsDataManager::*, int32_t AdsDataManager::*,
                 AdPosition AdsDataManager::*, std::vector<std::string> AdsDataManager::*,
                 BannerHandle AdsDataManager::*, InterstitialHandle AdsDataManager::*,
                 RewardedHandle AdsDataManager::*>;

// Where a remote key sits: its spelling and its place in the remote read
// (0 first); an empty key means the field keeps its scene value all run.
struct AdRemoteKey {
  const char* key = nullptr;
  int order = -1;
};

struct AdField {
  const char* name;
  AdFieldMember member;
  AdRemoteKey remote;

  constexpr bool isHandle() const { return member.index() >= 5; }
  constexpr bool isBool() const { return std::holds_alternative<bool AdsDataManager::*>(member); }
  constexpr bool isString() const { return std::holds_alternative<std::string AdsDataManager::*>(member); }
};

namespace ad_fields_detail {
#define F(m, remote) AdField{#m, &AdsDataManager::m, remote}
#define R(key, order) AdRemoteKey{key, order}
constexpr AdRemoteKey kNoRemoteKey{};
// clang-format off
inline constexpr AdField kList[] = {
    // -- networks and test modes --
    F(admobAppID, R("adMobAppID", 0)),
    F(zorvoAppID, R("zorvoAppID", 1)),
    F(adMobTestMode_TestAdUnits, R("adMobTestMode_TestAdUnits", 3)),
    F(adMobTestMode_RealAdUnits, R("adMobTestMode_RealAdUnits", 2)),
    F(zorvoTestMode, R("zorvoTestMode", 4)),
    F(gameTestMode, R("gameTestMode", 5)),
    F(testDeviceIDs, kNoRemoteKey),
    // -- banners and the interstitial of the primary network --
    F(SmallBannerAdsOnOff, R("SmallBannerAdsOnOff", 6)),
    F(smallBannerID, R("smallBannerID", 18)),
    F(MediumBannerAdsOnOff, R("MediumBannerAdsOnOff", 7)),
    F(mediumBannerID, R("mediumBannerID", 19)),
    F(LargeBannerAdsOnOff, R("LargeBannerAdsOnOff", 8)),
    F(largeBannerID, R("largeBannerID", 20)),
    F(AdaptiveBannerAdsOnOff, R("AdaptiveBannerAdsOnOff", 9)),
    F(adaptiveBannerID, R("adaptiveBannerID", 21)),
    F(interstitialID, R("interstitialID", 22)),
    // -- interstitial placements: switches --
    F(SplashLoadingAdsOnOff, R("SplashLoadingAdsOnOff", 10)),
    F(LevelLoadingAdsOnOff, R("LevelLoadingAdsOnOff", 11)),
    F(FailAdsOnOff, R("FailAdsOnOff", 12)),
    F(CompleteAdsOnOff, R("CompleteAdsOnOff", 13)),
    F(PauseAdsOnOff, R("PauseAdsOnOff", 14)),
    F(ExitAdsOnOff, kNoRemoteKey),
    // -- secondary network placements, rewarded units --
    F(zorvoImageID, R("zorvoImageID", 23)),
    F(zorvoVideoID, R("zorvoVideoID", 24)),
    F(AdmobRewardedID, R("AdmobRewardedID", 25)),
    F(zorvoRewardedID, R("zorvoRewardedID", 26)),
    // -- priority strings --
    F(SplashLoadingAds, R("SplashLoadingAds", 29)),
    F(LevelLoadingAds, R("LevelLoadingAds", 30)),
    F(FailAds, R("FailAds", 31)),
    F(CompleteAds, R("CompleteAds", 33)),
    F(PauseAds, R("PauseAds", 32)),
    F(ExitAds, kNoRemoteKey),
    F(RewardedAds, R("RewardedAds", 34)),
    F(RewardedAdsOnOff, R("RewardedAdsOnOff", 15)),
    // -- banner anchors (no remote key) --
    F(smallBannerPosition, kNoRemoteKey),
    F(mediumBannerPosition, kNoRemoteKey),
    F(largeBannerPosition, kNoRemoteKey),
    F(adaptiveBannerPosition, kNoRemoteKey),
    // -- remote-settable values nothing reads --
    F(AutoAnalyticsForProgression, R("AutoAnalyticsForProgression", 16)),
    F(MorethanOneMode, R("MorethanOneMode", 17)),
    F(LevelString, R("LevelString", 27)),
    F(ModeString, R("ModeString", 28)),
    // -- banner sizes (no remote key) --
    F(smallBannerWidth, kNoRemoteKey),
    F(smallBannerHeight, kNoRemoteKey),
    F(mediumBannerWidth, kNoRemoteKey),
    F(mediumBannerHeight, kNoRemoteKey),
    F(largeBannerWidth, kNoRemoteKey),
    F(largeBannerHeight, kNoRemoteKey),
    // -- the primary network's built-in test identifiers (no remote key) --
    F(admobTestAppId, kNoRemoteKey),
    F(admobBannerTestId, kNoRemoteKey),
    F(admobInterTestId, kNoRemoteKey),
    F(admobRewardedTestId, kNoRemoteKey),
    F(nativeTestId, kNoRemoteKey),
    // -- cross-promotion switches and display modes --
    F(OfflineIconBannerAdsOnOff, R("OfflineIconBannerAdsOnOff", 35)),
    F(OfflineSmallBannerAdsOnOff, R("OfflineSmallBannerAdsOnOff", 36)),
    F(OfflineLargeBannerAdsOnOff, R("OfflineLargeBannerAdsOnOff", 37)),
    F(OfflineIconBannerAdsOnOff_1, R("OfflineIconBannerAdsOnOff_1", 38)),
    F(OfflineSmallBannerAdsOnOff_1, R("OfflineSmallBannerAdsOnOff_1", 39)),
    F(OfflineLargeBannerAdsOnOff_1, R("OfflineLargeBannerAdsOnOff_1", 40)),
    F(OfflineExitInterstitialAdsOnOff, R("OfflineExitInterstitialAdsOnOff", 41)),
    F(OfflineLoadingInterstitialAdsOnOff, R("OfflineLoadingInterstitialAdsOnOff", 42)),
    F(OfflineFailInterstitialAdsOnOff, R("OfflineFailInterstitialAdsOnOff", 43)),
    F(OfflinePausegInterstitialAdsOnOff, R("OfflinePausegInterstitialAdsOnOff", 44)),
    F(OfflineCompleteInterstitialAdsOnOff, R("OfflineCompleteInterstitialAdsOnOff", 45)),
    F(OfflineIconBannerAds, R("OfflineIconBannerAds", 46)),
    F(OfflineSmallBannerAds, R("OfflineSmallBannerAds", 47)),
    F(OfflineLargeBannerAds, R("OfflineLargeBannerAds", 48)),
    // -- cross-promotion images and store links --
    F(smallAdTextureWebAddress1, R("smallAdTextureWebAddress1", 53)),
    F(smallAdTextureWebAddress2, R("smallAdTextureWebAddress2", 54)),
    F(smallAdTextureWebAddress3, R("smallAdTextureWebAddress3", 55)),
    F(smallAdTextureWebAddress4, R("smallAdTextureWebAddress4", 56)),
    F(iconAdTextureWebAddress1, R("iconAdTextureWebAddress1", 49)),
    F(iconAdTextureWebAddress2, R("iconAdTextureWebAddress2", 50)),
    F(iconAdTextureWebAddress3, R("iconAdTextureWebAddress3", 51)),
    F(iconAdTextureWebAddress4, R("iconAdTextureWebAddress4", 52)),
    F(smallAdTargetLink1, R("smallAdTargetLink1", 61)),
    F(smallAdTargetLink2, R("smallAdTargetLink2", 62)),
    F(smallAdTargetLink3, R("smallAdTargetLink3", 63)),
    F(smallAdTargetLink4, R("smallAdTargetLink4", 64)),
    F(iconAdTargetLink1, R("iconAdTargetLink1", 57)),
    F(iconAdTargetLink2, R("iconAdTargetLink2", 58)),
    F(iconAdTargetLink3, R("iconAdTargetLink3", 59)),
    F(iconAdTargetLink4, R("iconAdTargetLink4", 60)),
    F(largeAdTextureWebAddress1, R("largeAdTextureWebAddress1", 65)),
    F(largeAdTextureWebAddress2, R("largeAdTextureWebAddress2", 66)),
    F(largeAdTextureWebAddress3, R("largeAdTextureWebAddress3", 67)),
    F(largeAdTextureWebAddress4, R("largeAdTextureWebAddress4", 68)),
    F(largeAdTargetLink1, kNoRemoteKey),
    F(largeAdTargetLink2, kNoRemoteKey),
    F(largeAdTargetLink3, kNoRemoteKey),
    F(largeAdTargetLink4, kNoRemoteKey),
    F(exitInterAdTextureWebAddress, R("exitInterAdTextureWebAddress", 69)),
    F(loadingInterAdTextureWebAddress, R("loadingInterAdTextureWebAddress", 70)),
    F(failInterAdTextureWebAddress, R("failInterAdTextureWebAddress", 71)),
    F(pauseInterAdTextureWebAddress, R("pauseInterAdTextureWebAddress", 72)),
    F(completeInterAdTextureWebAddress, R("completeInterAdTextureWebAddress", 73)),
    F(exitInterAdTargetLink, R("exitInterAdTargetLink", 74)),
    F(failInterAdTargetLink, R("failInterAdTargetLink", 75)),
    F(completeInterAdTargetLink, R("completeInterAdTargetLink", 76)),
    F(pauseInterAdTargetLink, R("pauseInterAdTargetLink", 77)),
    F(loadingInterAdTargetLink, R("loadingInterAdTargetLink", 78)),
    F(OfflineExitAds, kNoRemoteKey),
    F(OfflinePauseAds, kNoRemoteKey),
    F(OfflineCompleteAds, kNoRemoteKey),
    F(OfflineFailAds, kNoRemoteKey),
    F(OfflineLoadingAds, kNoRemoteKey),
    // -- the primary network's ad objects (no scene values) --
    F(smallBanner, kNoRemoteKey),
    F(mediumBanner, kNoRemoteKey),
    F(largeBanner, kNoRemoteKey),
    F(adaptiveBanner, kNoRemoteKey),
    F(InterstitialAd, kNoRemoteKey),
    F(rewardBasedVideoAd, kNoRemoteKey),
};
// clang-format on
#undef F
#undef R
}  // namespace ad_fields_detail

inline constexpr std::span<const AdField> kAdFields{ad_fields_detail::kList};

// How many fields a remote key feeds.
constexpr size_t adRemoteKeyCount() {
  size_t n = 0;
  for (const AdField& f : kAdFields) n += f.remote.key != nullptr;
  return n;
}

// The remote keys' places run 0, 1, 2 ... without a gap or a repeat, and
// only bool and string fields have one.
constexpr bool adRemoteKeysWellFormed() {
  size_t n = adRemoteKeyCount();
  for (size_t order = 0; order < n; ++order) {
    int seen = 0;
    for (const AdField& f : kAdFields)
      if (f.remote.key && f.remote.order == int(order)) ++seen;
    if (seen != 1) return false;
  }
  for (const AdField& f : kAdFields)
    if (f.remote.key ? (f.remote.order < 0 || !(f.isBool() || f.isString())) : f.remote.order != -1) return false;
  return true;
}
static_assert(adRemoteKeysWellFormed(), "every remote key needs its own place in the read, on a bool or string field");

// The rows with a remote key, in the order the remote read takes them.
constexpr std::array<const AdField*, adRemoteKeyCount()> adFieldsInRemoteOrder() {
  std::array<const AdField*, adRemoteKeyCount()> out{};
  for (const AdField& f : kAdFields)
    if (f.remote.key) out[size_t(f.remote.order)] = &f;
  return out;
}

}  // namespace tr
