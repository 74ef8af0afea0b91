// The pace of full-screen ads, one persistent instance on the ad kit's
// object. Two rules, asked by every interstitial placement (the networks'
// and the cross-promotion's) before it shows:
//
//   * At one moment at most one full-screen ad: the network's when one is
//     ready, else the cross-promotion's. A network placement tries first;
//     a cross-promotion interstitial shows only while no full-screen ad
//     (network interstitial, rewarded video, or another cross-promotion
//     interstitial) stands, and a network placement shows nothing while a
//     cross-promotion interstitial stands.
//   * No interstitial, network or cross-promotion, within
//     InterstitialCooldownSeconds (ad configuration) of the last full-screen
//     ad closing, rewarded videos included. 0 shows one every time.
//
// And one rule for the moment: no interstitial comes up under a finger
// mid-tap. While the player touches the screen or holds a key, and for
// kHandsOffSeconds after letting go, playerTouching() says so, and a
// panel's placement (PanelAdsController, OfflineInterAdMoment) waits for
// the hands to be off while its panel stays open: the tap on the pause
// panel's RESUME reaches RESUME, not the ad that came up under it.
//
// Seconds are the engine's real clock: an ad freezes game time, and the
// player's feeling of "another ad already" does not stop with it. A refused
// placement writes one debug line saying why; nothing is queued for later
// (a panel waiting for the hands to be off has not asked yet).
// Rewarded videos are never refused here: the player asked for them.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/core/single_instance.h"

namespace tr {

class AdPace : public Component {
 public:
  TR_COMPONENT(AdPace)
  static inline SingleInstance<AdPace> Instance;

  void awake() override;
  void onDestroy() override;
  // Notices a full-screen ad leaving the screen (its close time).
  void update() override;

  // Whether an interstitial of `placement` (for the debug line) may show now.
  bool interstitialAllowed(const std::string& placement);
  // A full-screen ad stands: the networks' or a cross-promotion interstitial.
  bool fullScreenAdStanding() const;
  bool crossPromotionStanding() const;
  // The cross-promotion interstitial just put on screen.
  void crossPromotionShown(GameObject& interstitial);
  // Real seconds since the last full-screen ad closed (a large number
  // before the first).
  double secondsSinceLastClose() const;
  // The player is touching the screen or holding a key, or let go less
  // than kHandsOffSeconds ago (the edges of this frame count).
  bool playerTouching();
  static constexpr double kHandsOffSeconds = 0.5;

  static void reflect(TypeBuilder<AdPace>&) {}

 private:
  void noticeClose();
  void noticeInput();
  ObjectRef crossPromotion_;
  bool standing_ = false;
  bool anyClosed_ = false;
  double closedAt_ = 0;
  bool touchedEver_ = false;
  double touchedAt_ = 0;
};

// Whether a panel's interstitial should wait now (AdPace::playerTouching of
// the registered pace; false without one).
bool interstitialMustWait();

// The registered pace, or null (a scene without one paces nothing).
AdPace* livePace();

}  // namespace tr
