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
// networks again and requests every switched-on ad again.
//
// Consent first: no ad is requested before the player has answered the
// consent question ("Privacy" given or declined, Consent.h). With an answer
// on record InitAds requests at once (no delay, so the first placement
// finds its interstitial); without one it only starts the networks, and the
// gate calls ConsentAnswered when the player answers, which requests then.
// Every request carries the answer (personalised only when given).
// Withdrawing consent drops every banner and the interstitial (ForgetAds),
// so none shows until the next answer.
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
  // The player answered the consent question (either way): the requests.
  void ConsentAnswered();
  // Consent withdrawn: destroys the banners and the interstitial, so no ad
  // of the earlier answer shows until the player answers again.
  void ForgetAds();
  // Whether the screen on show wants the adaptive banner (its last
  // AdaptiveBannerController said Show, or none has spoken): a banner that
  // finishes loading is shown only then.
  bool adaptiveBannerWanted = true;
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
        .op("ConsentAnswered", &AdsStarter::ConsentAnswered)
        .op("RequestSmallBanner", &AdsStarter::RequestSmallBanner)
        .op("RequestMediumBanner", &AdsStarter::RequestMediumBanner)
        .op("RequestLargeBanner", &AdsStarter::RequestLargeBanner)
        .op("RequestAdaptiveBanner", &AdsStarter::RequestAdaptiveBanner)
        .op("RequestInterstitial", &AdsStarter::RequestInterstitial)
        .op("RequestRewardBasedVideo", &AdsStarter::RequestRewardBasedVideo);
  }

};

}  // namespace tr
