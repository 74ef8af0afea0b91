// What the ad kit tells the game, as typed events of the running engine
// (one set per Engine, gone with it). The kit sits below the game and
// includes none of it: the game's components subscribe here, usually with
// themselves as owner so a listener dies with its component, and the kit
// raises the events without knowing who listens.
//
// All on the main loop. Listeners run in the order they subscribed.
#pragma once
#include <string>

#include "platform/ads/ad_signal.h"

namespace tr {

// The consent gate is done with the menu's start: the panel the game wants
// (the mode panel after a mode's last level, say) may open now. A listener
// that opens one sets `panelOpened`; when none does, the gate shows the
// menu's main panel and its coin display itself.
struct MenuProceed {
  bool panelOpened = false;
};

struct AdKitEvents {
  // A rewarded video asked for with RewardedVideoManager::ShowAd(kind) was
  // watched to its end; raised once per request, after the kit's own
  // payment (the coins) and before the manager's OnRewardGranted.
  AdSignal<const std::string&> rewardEarned;
  // The player answered the consent panel (true) or withdrew consent
  // (false), after the answer was stored and sent to the networks.
  AdSignal<bool> consentAnswered;
  AdSignal<MenuProceed&> menuMayProceed;

  // The running engine's events (a detached set without an engine).
  static AdKitEvents& current();
};

}  // namespace tr
