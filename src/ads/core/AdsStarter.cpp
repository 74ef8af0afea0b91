/*
 * Starts both ad networks and, after a delay, creates and loads the ads whose switches are on.
 * InitAds() is the entry: it starts the networks, then schedules RequestAds(), which calls one
 * request method per kind of ad. The created objects go into the handles of AdsDataManager, where
 * other components find them. Each closed interstitial leads to a request for the next, so that
 * handle is refilled during the run.
 */
#include "ads/core/AdsStarter.h"
#include "state/game_session.h"
#include "ads/core/AdKitLookup.h"

#include <sstream>

#include "ads/core/AdsDataManager.h"
#include "ads/core/Consent.h"
#include "ads/core/GuardedStep.h"
#include "ads/rewarded/RewardedVideoManager.h"
#include "platform/ads/ad_platform.h"
#include "platform/core/log.h"

namespace tr {
TR_REGISTER(AdsStarter)

using adkit::config;
using adkit::platform;

namespace {

std::string boolText(bool b) { return b ? "True" : "False"; }

// A floating-point value as the log shows it: "50", "412.5".
std::string number(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

}  // namespace

void AdsStarter::awake() { Instance.registerFirst(*this); }

void AdsStarter::onDestroy() {
  Instance.unregister(*this);
}

void AdsStarter::InitAds() {
  logDebug("isAdsInit: " + boolText(GameSession::current().isAdsInit));
  // The flag turns true when the primary network reports completion, and AdsDataManager clears it
  // when its registered record is destroyed, so a later run starts the networks again.
  if (GameSession::current().isAdsInit) return;
  logDebug("isAdsInit: " + boolText(GameSession::current().isAdsInit));
  AdsDataManager* d = AdsDataManager::Instance.get();
  // Test units win when both modes are on: the real-units mode is cleared before the step below
  // reads it, so no test devices are declared.
  if (d && d->adMobTestMode_TestAdUnits) d->adMobTestMode_RealAdUnits = false;

  // Each network starts in a step of its own, so a failure in one still lets the other start and
  // the requests be scheduled.
  guardedStep(*this, [&] {
    AdsDataManager& c = config();
    PrimaryAdNetwork& primary = platform().primary();
    if (c.adMobTestMode_RealAdUnits) primary.setRequestConfiguration(PrimaryRequestConfig{c.testDeviceIDs});
    // The callback captures the network and not this component, so it does not depend on the
    // starter still existing when initialization completes.
    primary.initialize([net = &primary](const PrimaryInitStatus& status) { HandleInitCompleteAction(*net, status); });
  }, "starting the primary network");

  guardedStep(*this, [&] {
    AdsDataManager& c = config();
    SecondaryAdNetwork& secondary = platform().secondary();
    // Consent goes to the secondary network before it is initialized, so it starts with the
    // player's answer.
    passConsent(secondary);
    secondary.initialize(c.zorvoAppID, c.zorvoTestMode);
  }, "starting the secondary network");

  // The requests follow the delay alone; they do not wait for isAdsInit.
  guardedStep(*this, [&] { startRoutine(requestAdsSoon()); }, "scheduling the ad requests");
}

Routine AdsStarter::requestAdsSoon() {
  co_await waitSeconds(kRequestDelaySeconds);
  RequestAds();
}

void AdsStarter::HandleInitCompleteAction(PrimaryAdNetwork& network, const PrimaryInitStatus&) {
  // Moves the write to the main thread, where the rest of the game reads the flag, whichever
  // thread reports completion.
  network.runOnMainThread([] {
    GameSession::current().isAdsInit = true;
    Log::debug("AdsStarter", "isAdsInit: " + boolText(GameSession::current().isAdsInit));
  });
}

void AdsStarter::RequestAds() {
  guardedStep(*this, [&] {
    // The switches are read after the delay, so a remote value that arrives in the meantime takes
    // effect. Every banner and interstitial request has its own guarded step, so one that fails
    // does not stop those after it.
    AdsDataManager& c = config();
    if (c.SmallBannerAdsOnOff) RequestSmallBanner();
    if (c.MediumBannerAdsOnOff) RequestMediumBanner();
    if (c.LargeBannerAdsOnOff) RequestLargeBanner();
    if (c.AdaptiveBannerAdsOnOff) RequestAdaptiveBanner();
    if (c.SplashLoadingAdsOnOff) RequestInterstitial();
    if (c.RewardedAdsOnOff) {
      RewardedVideoManager* manager = RewardedVideoManager::Instance.get();
      if (!manager) throw AdKitMissing("RewardedAdsOnOff is on but no RewardedVideoManager exists");
      manager->StartRewardedVideos();
    }
  }, "requesting the ads");
}

namespace {

// The banner family: one creation, with the differences as arguments.
struct BannerRequest {
  // Pointers to members name the fields to use; requestBanner() applies them to the live
  // configuration, so current values are read at each request.
  BannerHandle AdsDataManager::*slot;
  int32_t AdsDataManager::*width;   // null: the adaptive size
  int32_t AdsDataManager::*height;
  std::string AdsDataManager::*unit;
  AdPosition AdsDataManager::*position;
  const char* debugLine;  // null: none
  bool hideAfterLoad;
};

// `loaded` (may be null) runs when the banner has loaded; no other banner
// event needs an answer.
void requestBanner(AdsStarter& self, const BannerRequest& r, void (AdsStarter::*loaded)() = nullptr) {
  AdsDataManager& c = config();
  PrimaryAdNetwork& primary = platform().primary();
  BannerHandle& slot = c.*r.slot;
  // The slot is about to be overwritten, so the banner it holds is destroyed first; otherwise a
  // repeated request would lose the handle to it.
  if (PrimaryBanner* old = slot.get()) old->destroy();
  if (r.debugLine) self.logDebug(r.debugLine);
  // With the built-in values the small banner asks for 320 by 50. The adaptive banner passes a
  // null width, so the network supplies the size and the height pointer is never used.
  BannerSize size = r.width ? BannerSize{c.*r.width, c.*r.height, false} : primary.anchoredAdaptiveSize();
  const std::string& unit = c.adMobTestMode_TestAdUnits ? c.admobBannerTestId : c.*r.unit;
  slot = primary.createBanner(unit, size, c.*r.position);
  PrimaryBanner* banner = slot.get();
  if (!banner) throw std::runtime_error("the primary network made no banner for '" + unit + "'");
  // Added before load(), so that a load that finishes quickly is not missed.
  if (loaded) banner->onLoaded.add(&self, [&self, loaded] { (self.*loaded)(); });
  banner->load(consentRequest());
  // The fixed-size banners load out of sight and stay hidden until another component shows them.
  if (r.hideAfterLoad) banner->hide();
}

}  // namespace

void AdsStarter::RequestSmallBanner() {
  guardedStep(*this, [&] {
    requestBanner(*this,
                  {&AdsDataManager::smallBanner, &AdsDataManager::smallBannerWidth, &AdsDataManager::smallBannerHeight,
                   &AdsDataManager::smallBannerID, &AdsDataManager::smallBannerPosition, "SmallBanner is Requested",
                   true});
  }, "requesting the small banner");
}

void AdsStarter::RequestMediumBanner() {
  guardedStep(*this, [&] {
    requestBanner(*this,
                  {&AdsDataManager::mediumBanner, &AdsDataManager::mediumBannerWidth,
                   &AdsDataManager::mediumBannerHeight, &AdsDataManager::mediumBannerID,
                   &AdsDataManager::mediumBannerPosition, nullptr, true});
  }, "requesting the medium banner");
}

void AdsStarter::RequestLargeBanner() {
  guardedStep(*this, [&] {
    requestBanner(*this,
                  {&AdsDataManager::largeBanner, &AdsDataManager::largeBannerWidth, &AdsDataManager::largeBannerHeight,
                   &AdsDataManager::largeBannerID, &AdsDataManager::largeBannerPosition, nullptr, true});
  }, "requesting the large banner");
}

void AdsStarter::RequestAdaptiveBanner() {
  guardedStep(*this, [&] {
    requestBanner(*this,
                  {&AdsDataManager::adaptiveBanner, nullptr, nullptr, &AdsDataManager::adaptiveBannerID,
                   &AdsDataManager::adaptiveBannerPosition, nullptr, false},
                  &AdsStarter::AdaptiveBannerLoaded);
  }, "requesting the adaptive banner");
}

void AdsStarter::RequestInterstitial() {
  guardedStep(*this, [&] {
    logDebug("Inter is Requested");
    AdsDataManager& c = config();
    PrimaryAdNetwork& primary = platform().primary();
    // When the request comes from InterClosed(), this is the interstitial that has just closed.
    if (PrimaryInterstitial* old = c.InterstitialAd.get()) old->destroy();
    const std::string& unit = c.adMobTestMode_TestAdUnits ? c.admobInterTestId : c.interstitialID;
    c.InterstitialAd = primary.createInterstitial(unit);
    PrimaryInterstitial* inter = c.InterstitialAd.get();
    if (!inter) throw std::runtime_error("the primary network made no interstitial for '" + unit + "'");
    inter->onClosed.add(this, [this] { InterClosed(); });
    inter->load(consentRequest());
  }, "requesting the interstitial");
}

void AdsStarter::RequestRewardBasedVideo() {
  // No guarded step of its own: the rewarded video manager guards its call.
  AdsDataManager& c = config();
  c.rewardBasedVideoAd = platform().primary().createRewarded(c.AdmobRewardedID);
  if (PrimaryRewarded* ad = c.rewardBasedVideoAd.get()) ad->load(consentRequest());
}

void AdsStarter::AdaptiveBannerLoaded() {
  logDebug("HandleAdLoaded event received");
  AdsDataManager* c = AdsDataManager::Instance.get();
  // The load may finish after the configuration is gone, so this looks it up without config(),
  // which would throw.
  PrimaryBanner* banner = c ? c->adaptiveBanner.get() : nullptr;
  if (!banner) return;
  logDebug("Ad Height: " + number(banner->heightInPixels()) + ", width: " + number(banner->widthInPixels()));
  banner->show();
}

// The replacement gets this same listener in RequestInterstitial(), which keeps the cycle going
// from one close to the next.
void AdsStarter::InterClosed() { RequestInterstitial(); }

}  // namespace tr
