// Starts both ad networks once per run and requests the primary network's
// ads as the ad configuration switches them on. It owns the creation of
// every primary network ad object: it destroys the one a handle holds,
// creates the replacement with the identifier, size and position from the
// ad configuration, attaches its own handlers, loads it and stores the
// handle there. It shows nothing itself except the adaptive banner once
// that has loaded.
//
// The consent gate calls InitAds at every start of the menu scene; until the
// primary network reports its initialisation complete, that starts both
// networks again and, 0.5 s of game time later, requests every switched-on
// ad again. Every ad request carries the player's stored consent answer
// (Consent.h).
//
// One persistent instance, registered like the ad configuration; no state
// of its own: everything lives in the ad configuration.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/single_instance.h"
#include "platform/core/reflect.h"

namespace tr {

class PrimaryAdNetwork;
struct PrimaryInitStatus;
struct AdError;

class AdsStarter : public Component {
 public:
  TR_COMPONENT(AdsStarter)
  static inline SingleInstance<AdsStarter> Instance;

  void awake() override;
  void onDestroy() override;

  void InitAds();
  // The primary network's completion handler; it may run on any thread and
  // only hands the flag's change to the network's main-thread facility.
  static void HandleInitCompleteAction(PrimaryAdNetwork& network, const PrimaryInitStatus& status);
  void RequestAds();
  void RequestSmallBanner();
  void RequestMediumBanner();
  void RequestLargeBanner();
  void RequestAdaptiveBanner();
  void RequestInterstitial();
  void RequestRewardBasedVideo();

  // -- primary network events the bootstrap answers (no other needs one) --
  // The adaptive banner loaded: log its size and show it.
  void AdaptiveBannerLoaded();
  // A closed interstitial is replaced by a fresh request.
  void InterClosed();

  static void reflect(TypeBuilder<AdsStarter>& t) {
    t.op("InitAds", &AdsStarter::InitAds)
        .op("RequestAds", &AdsStarter::RequestAds)
        .op("RequestSmallBanner", &AdsStarter::RequestSmallBanner)
        .op("RequestMediumBanner", &AdsStarter::RequestMediumBanner)
        .op("RequestLargeBanner", &AdsStarter::RequestLargeBanner)
        .op("RequestAdaptiveBanner", &AdsStarter::RequestAdaptiveBanner)
        .op("RequestInterstitial", &AdsStarter::RequestInterstitial)
        .op("RequestRewardBasedVideo", &AdsStarter::RequestRewardBasedVideo);
  }

 private:
  // InitAds asks for the ads this long (game time) after starting the
  // networks.
  static constexpr float kRequestDelaySeconds = 0.5f;
  Routine requestAdsSoon();
};

}  // namespace tr
