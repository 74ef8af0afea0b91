// The persistent RewardedVideoController as a scene sees it. A scene's
// buttons cannot bind to an object of another scene, so they bind to this
// relay: ShowRewardedVideo and RequestRewardedVideos go on to the live
// controller, and while the relay is enabled each of the controller's seven
// events also raises the relay's event of the same name, whose calls are
// bound in this scene. Its listeners leave the controller when the relay
// is disabled, so reloading the scene never attaches them twice.
#pragma once
#include <array>
#include <string>


#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/reflect.h"

namespace tr {

class RewardedVideoController;

class RewardedVideoRelay : public Component {
 public:
  TR_COMPONENT(RewardedVideoRelay)

  Event OnAdLoadedEvent;
  Event OnAdFailedToLoadEvent;
  Event OnAdOpeningEvent;
  Event OnAdFailedToShowEvent;
  Event OnUserEarnedRewardEvent;
  Event OnAdClosedEvent;
  Event OnAdLeavingApplicationEvent;

  void ShowRewardedVideo(const std::string& kind);
  void RequestRewardedVideos();

  void onEnable() override;
  void onDisable() override;
  static void reflect(TypeBuilder<RewardedVideoRelay>& t);

 private:
  static constexpr size_t kEvents = 7;
  HandleId controller_;
  std::array<Event::ListenerId, kEvents> listeners_{};
};

}  // namespace tr
