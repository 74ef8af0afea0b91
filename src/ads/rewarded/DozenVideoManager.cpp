/*
 * Keeps the step in the session and mirrors it to the preferences: start loads it, DozenReward
 * moves it on, and ActivateButton derives the buttons' state from it.
 */
#include "ads/rewarded/DozenVideoManager.h"
#include "state/game_session.h"

#include <string>

#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "state/pref_keys.h"

namespace tr {
TR_REGISTER(DozenVideoManager)

void DozenVideoManager::reflect(TypeBuilder<DozenVideoManager>& t) {
  t.field("rewardedVideoButtons", &DozenVideoManager::rewardedVideoButtons)
      .op("DozenReward", &DozenVideoManager::DozenReward);
}

void DozenVideoManager::awake() { Instance = this; }

void DozenVideoManager::onDestroy() {
  // A later offer's awake may have replaced Instance; only the one still recorded clears it.
  if (Instance.get() == this) Instance.reset();
}

void DozenVideoManager::start() {
  GameSession::current().watchedVideos = Prefs::getInt(keys::WatchedVideos);
  ActivateButton();
}

void DozenVideoManager::ActivateButton() {
  for (auto& b : rewardedVideoButtons)
    if (Button* button = b.get()) button->setInteractable(false);
  // Every button is already off here, so an out-of-range step leaves none to press: with 18
  // buttons, step 17 passes and step 18 stops.
  if (GameSession::current().watchedVideos < 0 || size_t(GameSession::current().watchedVideos) >= rewardedVideoButtons.size()) {
    logWarning("no button for step " + std::to_string(GameSession::current().watchedVideos));
    return;
  }
  if (Button* button = rewardedVideoButtons[size_t(GameSession::current().watchedVideos)].get()) button->setInteractable(true);
}

void DozenVideoManager::DozenReward() {
  // Steps 0 to 16 advance, so the last advance is 16 to 17; step 17 closes the offer, and other
  // values do nothing.
  if (GameSession::current().watchedVideos >= 0 && GameSession::current().watchedVideos < kSteps - 1)
    UpdateVideos();
  else if (GameSession::current().watchedVideos == kSteps - 1)
    OfferIsClosed();
}

void DozenVideoManager::UpdateVideos() {
  ++GameSession::current().watchedVideos;
  Prefs::setInt(keys::WatchedVideos, GameSession::current().watchedVideos);
  ActivateButton();
}

void DozenVideoManager::OfferIsClosed() { Prefs::setInt(keys::WatchedVideos, 0); }

}  // namespace tr
