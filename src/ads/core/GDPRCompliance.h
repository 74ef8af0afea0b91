// The consent gate of the menu scene. Each time the menu scene starts it
// starts the ad networks (AdsStarter::InitAds) and then either shows the
// consent panel, while no answer is on record ("Privacy" 0: never asked, or
// withdrawn; any value other than 1 and 2 is read so and asked again), or
// leaves for the menu (Loading) once one is ("Privacy" 1 given, 2 declined).
// Either answer lets the player play; the ad requests follow it at once
// (AdsStarter::ConsentAnswered), carrying it. Giving, declining and
// withdrawing are sent to the secondary network as the metadata
// "gdpr"/"consent" = "true"/"false"/"false" and raised as
// AdKitEvents::consentAnswered; withdrawing (after the
// settings' confirmation) drops the ads already loaded and restarts the
// game from build index 0.
//
// Loading hides the consent panel and raises AdKitEvents::menuMayProceed:
// the game opens the panel it wants there (the menu opens its mode panel
// after the last level of a mode); when it opens none, the gate shows the
// menu's main panel and coin display.
//
// Lives and dies with the menu scene; Instance names the gate created last.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/single_instance.h"
#include "platform/core/reflect.h"
#include "platform/ui/button.h"

namespace tr {


class GDPRCompliance : public Component {
 public:
  TR_COMPONENT(GDPRCompliance)
  static inline SingleInstance<GDPRCompliance> Instance;
  ObjectRef gdprPanel;  // the consent panel
  ObjectRef mainPanel;  // the menu's main panel
  Ref<Button> consentOkay;
  ObjectRef TotalCoins;  // the menu's coin display
  // The consent panel's visible texts belong to the scene; these are the
  // built-in wording (no code reads them).
  std::string headingText = "Privacy Concerns & Data Usage";
  std::string ConsentText =
      "collects and uses data about you to enable core gameplay, fulfil your purchases, tailor your game experience, "
      "improve your games, and provide you with customer service.\n\n"
      "To help support our games, we ask you for consent for the collection and sharing of data about your ad "
      "personalization and measurements by our partners";

  void awake() override;
  void start() override;
  void onDestroy() override;

  void StartGame();
  Routine Loading();
  void ConsentGiven();
  void ConsentDeclined();
  void ZorvoGDPRCompliance();
  void ConsentWithDrawn();
  void ZorvoConsentWithDrawn();
  // The splash placement. The first PLAY can come before the interstitial
  // requested at the consent answer has loaded: a primary interstitial
  // still loading is waited for, at most kSplashWaitSeconds of real time.
  void ShowLoadingAds();
  static constexpr double kSplashWaitSeconds = 3;
  void OpenURL(const std::string& url);

  static void reflect(TypeBuilder<GDPRCompliance>& t) {
    t.field("gdprPanel", &GDPRCompliance::gdprPanel)
        .field("mainPanel", &GDPRCompliance::mainPanel)
        .field("consentOkay", &GDPRCompliance::consentOkay)
        .field("TotalCoins", &GDPRCompliance::TotalCoins)
        .field("headingText", &GDPRCompliance::headingText)
        .field("ConsentText", &GDPRCompliance::ConsentText)
        .op("StartGame", &GDPRCompliance::StartGame)
        .routine("Loading", &GDPRCompliance::Loading)
        .op("ConsentGiven", &GDPRCompliance::ConsentGiven)
        .op("ConsentDeclined", &GDPRCompliance::ConsentDeclined)
        .op("ZorvoGDPRCompliance", &GDPRCompliance::ZorvoGDPRCompliance)
        .op("ConsentWithDrawn", &GDPRCompliance::ConsentWithDrawn)
        .op("ZorvoConsentWithDrawn", &GDPRCompliance::ZorvoConsentWithDrawn)
        .op("ShowLoadingAds", &GDPRCompliance::ShowLoadingAds)
        .op("OpenURL", &GDPRCompliance::OpenURL);
  }

 private:
  Routine SplashWhenLoaded();
  void sendConsent(const char* value);
  void answered(int privacy, const char* consent);
};

}  // namespace tr
