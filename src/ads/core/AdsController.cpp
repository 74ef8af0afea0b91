/*
 * Tries a placement's networks in priority order and freezes the game under the interstitial that
 * comes up. The six placements read their switch and priority string from the live configuration
 * and hand both to ShowInterstital, which tries at most two letters. Each network's try creates a
 * stopper object before it shows the ad and releases it from the ad's callbacks. Problems are
 * thrown, which ends the attempt at the guarded step around it.
 */
#include "ads/core/AdsController.h"
#include "ads/core/AdKitLookup.h"

#include <stdexcept>

#include "ads/core/AdStopGame.h"
#include "ads/core/AdsDataManager.h"
#include "ads/core/Consent.h"
#include "ads/core/GuardedStep.h"
#include "platform/ads/ad_platform.h"
#include "platform/core/engine.h"

namespace tr {
TR_REGISTER(AdsController)

using adkit::config;
using adkit::platform;

namespace {

// The object that stands for the ad on screen: while it lives the game is
// frozen; switching it off gives the game back.
ObjectRef standStill() {
  GameObject* o = Engine::current()->createObject("AdStopGame");
  o->addComponent<AdStopGame>();
  return o->ref();
}

// Switching the object off runs AdStopGame::onDisable, which restores time scale and audio and
// destroys the object. The reference then reads empty, so a repeated release does nothing.
void release(ObjectRef stopper) {
  if (GameObject* o = stopper.get()) o->setActive(false);
}

}  // namespace

void AdsController::awake() { Instance.registerFirst(*this); }

void AdsController::onDestroy() {
  Instance.unregister(*this);
}

// A placement runs as one guarded step: a missing configuration is logged
// with the controller as context, like any failure inside.
#define TR_PLACEMENT(Op, OnOff, Priority)                                                             \
  void AdsController::Op() {                                                                         \
    guardedStep(*this, [&] {                                                                         \
      AdsDataManager& d = config();                                                                  \
      logDebug(std::string(#Op ": " #OnOff " ") + (d.OnOff ? "True" : "False") + ", " #Priority " \"" + \
               d.Priority + "\"");                                                                    \
      ShowInterstital(d.Priority, d.OnOff);                                                          \
    });                                                                                              \
  }
// ShowFailAds, for example, reads FailAdsOnOff and FailAds and logs: ShowFailAds: FailAdsOnOff
// True, FailAds "AZ". The line is written even when the switch is off, since ShowInterstital tests
// it afterwards.
TR_PLACEMENT(ShowSplashLoadingAds, SplashLoadingAdsOnOff, SplashLoadingAds)
TR_PLACEMENT(ShowExitAds, ExitAdsOnOff, ExitAds)
TR_PLACEMENT(ShowLevelLoadingAds, LevelLoadingAdsOnOff, LevelLoadingAds)
TR_PLACEMENT(ShowFailAds, FailAdsOnOff, FailAds)
TR_PLACEMENT(ShowCompleteAds, CompleteAdsOnOff, CompleteAds)
TR_PLACEMENT(ShowPauseAds, PauseAdsOnOff, PauseAds)
#undef TR_PLACEMENT

void AdsController::ShowInterstital(const std::string& priority, bool OnOffStatus) {
  guardedStep(*this, [&] {
    if (!OnOffStatus) return;
    if (priority.empty()) throw std::runtime_error("the priority string is empty; no interstitial is shown");
    const char first = priority[0];
    // An "A" with no primary interstitial at all ends the attempt here (it
    // throws); the second letter is then not tried.
    if (first == 'A' && tryPrimary()) return;
    if (first == 'Z' && trySecondary()) return;
    // Reached when the first letter showed nothing. A lone "Z" with neither placement ready ends
    // here.
    if (priority.size() < 2)
      throw std::runtime_error("priority \"" + priority + "\": nothing ready on its one network; no interstitial is shown");
    // With "AZ" and a primary interstitial that exists but is not loaded, tryPrimary() returns
    // false and the secondary network gets its turn here. The second result is ignored because no
    // third letter is read.
    const char second = priority[1];
    if (second == 'A')
      tryPrimary();
    else if (second == 'Z')
      trySecondary();
  });
}

bool AdsController::tryPrimary() {
  InterstitialHandle& inter = config().InterstitialAd;
  PrimaryInterstitial* ad = inter.get();
  if (!ad)
    throw std::runtime_error(
        "no primary interstitial exists (none requested yet, or SplashLoadingAdsOnOff was off at start-up)");
  if (!ad->isLoaded()) return false;
  logDebug("showing the primary interstitial " + ad->adUnitId());
  // The callbacks outlive this call, so they copy the reference. They are added before show(), so
  // that a close or a failure to show releases the game however early it is raised.
  ObjectRef stopper = standStill();
  auto back = [stopper] { release(stopper); };
  ad->onClosed.add(this, back);
  ad->onFailedToShow.add(this, [stopper](const AdError&) { release(stopper); });
  ad->show();
  return true;
}

bool AdsController::trySecondary() {
  AdsDataManager& d = config();
  SecondaryAdNetwork& net = platform().secondary();
  for (const std::string* id : {&d.zorvoVideoID, &d.zorvoImageID}) {
    if (!net.isReady(*id)) continue;
    passConsent(net);
    logDebug("showing the secondary placement " + *id);
    ObjectRef stopper = standStill();
    // The result is not looked at: whatever the outcome, the game must be given back.
    net.placementContent(*id).show([stopper](SecondaryShowResult) { release(stopper); });
    return true;
  }
  return false;
}

}  // namespace tr
