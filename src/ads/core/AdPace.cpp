/*
 * Polls for standing full-screen ads and for touches, and keeps the times that decide whether an
 * interstitial may come up. update() samples both once a frame; interstitialAllowed() and
 * playerTouching() sample again, so a change earlier in the same frame counts. Both paths share
 * standing_ and the touch fields, so sampling twice is harmless.
 */
#include "ads/core/AdPace.h"

#include <cmath>

#include "ads/core/AdsDataManager.h"
#include "platform/ads/ad_platform.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace tr {
TR_REGISTER(AdPace)

namespace {
double realNow() {
  Engine* e = Engine::current();
  return e ? e->time().realTime() : 0;
}
}  // namespace

AdPace* livePace() { return AdPace::Instance.get(); }

void AdPace::awake() { Instance.registerFirst(*this); }

void AdPace::onDestroy() { Instance.unregister(*this); }

bool AdPace::crossPromotionStanding() const {
  GameObject* o = crossPromotion_.get();
  return o && o->activeInHierarchy();
}

bool AdPace::fullScreenAdStanding() const {
  AdPlatform* p = AdPlatform::current();
  return (p && p->fullScreenAdShowing()) || crossPromotionStanding();
}

void AdPace::noticeClose() {
  const bool now = fullScreenAdStanding();
  // Only the change from standing to gone stamps the time; later polls find standing_ false and
  // leave closedAt_ alone.
  if (standing_ && !now) {
    anyClosed_ = true;
    closedAt_ = realNow();
  }
  standing_ = now;
}

void AdPace::update() {
  noticeClose();
  noticeInput();
}

void AdPace::noticeInput() {
  bool touching = Input::pointerHeld() || Input::pointerDown() || Input::pointerUp() || !Input::presses().empty();
  for (int k = 0; k < int(Key::Count) && !touching; ++k)
    touching = Input::key(Key(k)) || Input::keyDown(Key(k));
  if (!touching) return;
  touchedEver_ = true;
  touchedAt_ = realNow();
}

bool AdPace::playerTouching() {
  noticeInput();  // a tap earlier in this frame (the one that opened the panel) counts
  // Without touchedEver_, the initial touchedAt_ of 0 would read as a touch during the clock's
  // first half second.
  return touchedEver_ && realNow() - touchedAt_ < kHandsOffSeconds;
}

bool interstitialMustWait() {
  AdPace* pace = livePace();
  return pace && pace->playerTouching();
}

void AdPace::crossPromotionShown(GameObject& interstitial) {
  crossPromotion_ = interstitial.ref();
  // Set at once, so an ad closed before the next poll still counts as a close.
  standing_ = true;
}

double AdPace::secondsSinceLastClose() const { return anyClosed_ ? realNow() - closedAt_ : 1e9; }

bool AdPace::interstitialAllowed(const std::string& placement) {
  noticeClose();  // a close earlier in this frame counts
  if (fullScreenAdStanding()) {
    logDebug(placement + ": another full-screen ad stands; none more over it");
    return false;
  }
  const AdsDataManager* d = AdsDataManager::Instance.get();
  const double cooldown = d ? d->InterstitialCooldownSeconds : 0;
  // With a cool-down of 30, a close 12.4 s ago refuses and logs 12 and 30; at exactly 30 s the ad
  // is allowed.
  if (cooldown > 0 && secondsSinceLastClose() < cooldown) {
    logDebug(placement + ": the last full-screen ad closed " + std::to_string(int(secondsSinceLastClose())) +
             " s ago, within the " + std::to_string(int(std::ceil(cooldown))) + " s cool-down");
    return false;
  }
  return true;
}

}  // namespace tr
