/*
 * Decides from the stored Privacy value what the menu scene shows, and records changes to that
 * value. On start it hooks up the consent button and runs StartGame, which starts the ads and then
 * opens the consent panel for 0 or runs Loading for 1. Giving consent stores 1 and also goes
 * through Loading; withdrawing stores 0 and loads the start-up scene. The ad calls run inside
 * guards, so a failure there does not stop the panel or scene change that follows.
 */
#include "ads/core/GDPRCompliance.h"

#include "ads/core/AdKitEvents.h"
#include "ads/core/AdsController.h"
#include "ads/core/AdsStarter.h"
#include "ads/core/Consent.h"
#include "ads/core/GuardedStep.h"
#include "platform/ads/ad_platform.h"
#include "platform/core/engine.h"
#include "platform/core/show.h"
#include "platform/core/time.h"
#include "platform/os/os.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_input_system.h"
#include "state/modes.h"
#include "state/pref_keys.h"

namespace tr {
TR_REGISTER(GDPRCompliance)

void GDPRCompliance::awake() {
  // A scale of 0 left over from earlier play would hold up whatever the menu times in game time.
  if (Time* t = Time::current()) t->setTimeScale(1);
  Instance = this;
  // The panels' buttons need the UI's input; a run without it gets it here.
  Engine* engine = Engine::current();
  if (engine && !engine->system<UiInputSystem>()) {
    engine->addSystem(std::make_unique<UiInputSystem>());
    engine->createObject("EventSystem");
  }
}

void GDPRCompliance::onDestroy() {
  // A gate destroyed after a newer one has registered must leave the newer registration in place.
  if (Instance.get() == this) Instance.reset();
}

void GDPRCompliance::start() {
  logDebug("Privacy: " + std::to_string(Prefs::getInt(keys::Privacy)));
  if (Button* b = consentOkay.get()) {
    Ref<GDPRCompliance> self = this;
    b->onClick.addListener([self] {
      if (GDPRCompliance* g = self.get()) g->ConsentGiven();
    });
  }
  StartGame();
}

void GDPRCompliance::StartGame() {
  silentStep([] {
    AdsStarter* starter = AdsStarter::Instance.get();
    if (!starter) throw AdKitMissing("no AdsStarter");
    starter->InitAds();
  });
  switch (Prefs::getInt(keys::Privacy)) {
    case 0:
      setShown(gdprPanel, true);
      setShown(mainPanel, false);
      break;
    case 1: startRoutine(Loading()); break;
    default: break;  // an unknown answer leaves the panels as the scene has them
  }
}

Routine GDPRCompliance::Loading() {
  setShown(gdprPanel, false);
  // The game may open a panel of its own instead of the main one.
  MenuProceed proceed;
  // Handlers report back through panelOpened, which is read straight after the raise; a panel
  // opened later does not keep the main one hidden.
  AdKitEvents::current().menuMayProceed.raise(proceed);
  if (!proceed.panelOpened) {
    setShown(mainPanel, true);
    setShown(TotalCoins, true);
  }
  co_return;
}

void GDPRCompliance::ConsentGiven() {
  // Written before the event is raised, so handlers that read the stored answer see 1.
  Prefs::setInt(keys::Privacy, 1);
  logDebug("Privacy: " + std::to_string(Prefs::getInt(keys::Privacy)));
  startRoutine(Loading());
  ZorvoGDPRCompliance();
  AdKitEvents::current().consentAnswered.raise(true);
}

void GDPRCompliance::ZorvoGDPRCompliance() { sendConsent("true"); }

void GDPRCompliance::ConsentWithDrawn() {
  // Stores 0 rather than 2, so the next StartGame takes the case that shows the consent panel
  // again.
  Prefs::setInt(keys::Privacy, 0);
  ZorvoConsentWithDrawn();
  AdKitEvents::current().consentAnswered.raise(false);
  Engine::current()->scenes().loadScene(scenes::Startup);
}

void GDPRCompliance::ZorvoConsentWithDrawn() { sendConsent("false"); }

void GDPRCompliance::sendConsent(const char* value) {
  guardedStep(*this, [&] {
    AdPlatform* p = AdPlatform::current();
    if (!p) throw AdKitMissing("no ad platform is installed");
    sendConsentMetadata(p->secondary(), value);
  }, "sending the consent answer");
}

void GDPRCompliance::ShowLoadingAds() {
  silentStep([] {
    AdsController* ads = AdsController::Instance.get();
    if (!ads) throw AdKitMissing("no AdsController");
    ads->ShowSplashLoadingAds();
  });
}

void GDPRCompliance::OpenURL(const std::string& url) { Os::openUrl(url); }

}  // namespace tr
