/*
 * Forwards calls from a scene to the live rewarded-video controller and carries the controller's
 * events back to the scene. Calls look up the controller each time, so they reach whichever one is
 * live at that moment. Events are subscribed in onEnable and unsubscribed in onDisable, both
 * walking one table of event pairs by index.
 */
#include "ads/rewarded/RewardedVideoRelay.h"

#include "ads/rewarded/RewardedVideoController.h"

namespace tr {
TR_REGISTER(RewardedVideoRelay)

void RewardedVideoRelay::reflect(TypeBuilder<RewardedVideoRelay>& t) {
  t.field("OnAdLoadedEvent", &RewardedVideoRelay::OnAdLoadedEvent)
      .field("OnAdFailedToLoadEvent", &RewardedVideoRelay::OnAdFailedToLoadEvent)
      .field("OnAdOpeningEvent", &RewardedVideoRelay::OnAdOpeningEvent)
      .field("OnAdFailedToShowEvent", &RewardedVideoRelay::OnAdFailedToShowEvent)
      .field("OnUserEarnedRewardEvent", &RewardedVideoRelay::OnUserEarnedRewardEvent)
      .field("OnAdClosedEvent", &RewardedVideoRelay::OnAdClosedEvent)
      .field("OnAdLeavingApplicationEvent", &RewardedVideoRelay::OnAdLeavingApplicationEvent)
      .op("ShowRewardedVideo", &RewardedVideoRelay::ShowRewardedVideo)
      .op("RequestRewardedVideos", &RewardedVideoRelay::RequestRewardedVideos);
}

namespace {
// Each event of the controller and the relay's event of the same name.
struct EventPair {
  Event RewardedVideoController::*controller;
  Event RewardedVideoRelay::*relay;
};
// A row's position is also its slot in listeners_, and the loops run to kEvents, so the row count
// and kEvents must stay equal. Row 4, for example, ties both OnUserEarnedRewardEvent members to
// listeners_[4].
constexpr std::array<EventPair, 7> kPairs{{
    {&RewardedVideoController::OnAdLoadedEvent, &RewardedVideoRelay::OnAdLoadedEvent},
    {&RewardedVideoController::OnAdFailedToLoadEvent, &RewardedVideoRelay::OnAdFailedToLoadEvent},
    {&RewardedVideoController::OnAdOpeningEvent, &RewardedVideoRelay::OnAdOpeningEvent},
    {&RewardedVideoController::OnAdFailedToShowEvent, &RewardedVideoRelay::OnAdFailedToShowEvent},
    {&RewardedVideoController::OnUserEarnedRewardEvent, &RewardedVideoRelay::OnUserEarnedRewardEvent},
    {&RewardedVideoController::OnAdClosedEvent, &RewardedVideoRelay::OnAdClosedEvent},
    {&RewardedVideoController::OnAdLeavingApplicationEvent, &RewardedVideoRelay::OnAdLeavingApplicationEvent},
}};
}  // namespace

void RewardedVideoRelay::ShowRewardedVideo(const std::string& kind) {
  if (RewardedVideoController* c = RewardedVideoController::Instance.get())
    c->ShowRewardedVideo(kind);
  else
    logWarning("no rewarded-video controller is live; no video for '" + kind + "'");
}

void RewardedVideoRelay::RequestRewardedVideos() {
  if (RewardedVideoController* c = RewardedVideoController::Instance.get()) c->RequestRewardedVideos();
}

// Looks for a controller only once: one that appears later is not heard until the relay is enabled
// again.
void RewardedVideoRelay::onEnable() {
  RewardedVideoController* c = RewardedVideoController::Instance.get();
  if (!c) {
    logDebug("no rewarded-video controller is live; its events will not reach this scene");
    return;
  }
  // Kept so that onDisable removes the listeners from the controller that took them, even if
  // Instance has changed since.
  controller_ = c->handleId();
  Ref<RewardedVideoRelay> self(this);
  for (size_t i = 0; i < kEvents; ++i) {
    Event RewardedVideoRelay::*mine = kPairs[i].relay;
    // The listener captures a Ref, checked at each raise, instead of a bare this pointer, so an
    // event raised after the relay is gone does nothing.
    listeners_[i] = (c->*kPairs[i].controller).addListener([self, mine] {
      if (RewardedVideoRelay* r = self.get()) (r->*mine).invoke();
    });
  }
}

void RewardedVideoRelay::onDisable() {
  if (auto* c = Ref<RewardedVideoController>::fromId(controller_).get())
    for (size_t i = 0; i < kEvents; ++i) (c->*kPairs[i].controller).removeListener(listeners_[i]);
  controller_ = {};
  listeners_ = {};
}

}  // namespace tr
