// The consent gate of the menu scene. Each time the menu scene starts it
// starts the ad networks (AdsStarter::InitAds) and then either shows the
// consent panel, while "Privacy" reads 0 (never asked, or withdrawn), or
// leaves for the menu (Loading) once consent is on record ("Privacy" 1).
// Giving or withdrawing consent is sent to the secondary network as the
// metadata "gdpr"/"consent" = "true"/"false" and raised as
// AdKitEvents::consentAnswered; withdrawing also restarts the game from the
// start-up scene.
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
      "collects and uses data about you to enable core gameplay, fulfil your purchases, tailor your game experince, "
      "improve your games, and provide you with customer service.\n\n"
      "To help support our games, we ask you for consent for the collection and sharing of data about your ad "
      "personalization and measurements by our partners";

  void awake() override;
  void start() override;
  void onDestroy() override;

  void StartGame();
  Routine Loading();
  void ConsentGiven();
  void ZorvoGDPRCompliance();
  void ConsentWithDrawn();
  void ZorvoConsentWithDrawn();
  void ShowLoadingAds();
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
        .op("ZorvoGDPRCompliance", &GDPRCompliance::ZorvoGDPRCompliance)
        .op("ConsentWithDrawn", &GDPRCompliance::ConsentWithDrawn)
        .op("ZorvoConsentWithDrawn", &GDPRCompliance::ZorvoConsentWithDrawn)
        .op("ShowLoadingAds", &GDPRCompliance::ShowLoadingAds)
        .op("OpenURL", &GDPRCompliance::OpenURL);
  }

 private:
  void sendConsent(const char* value);
};

}  // namespace tr
