/*
 * Brings the menu scene up and moves between its panels. On awake it publishes itself and
 * subscribes to the ad kit, then start fills the level list and applies stored settings. A pending
 * mode panel request waits in GameSession until the kit says the menu may proceed, and is then
 * answered in place of the home panel. The panel methods each hide the panel being left and show
 * the next one; they keep no record of which is open.
 */
#include "menu/MenuHandler.h"
#include "state/game_session.h"

#include "ads/core/AdKitEvents.h"
#include "menu/show.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "state/ControlScheme.h"
#include "state/pref_keys.h"

namespace tr {
TR_REGISTER(MenuHandler)

void MenuHandler::reflect(TypeBuilder<MenuHandler>& t) {
  // The strings are the names the fields and operations are registered under, odd spellings
  // included. LevelLoading goes through routine instead of op because it returns a Routine.
  t.field("HomePanel", &MenuHandler::HomePanel)
      .field("LevelPanel", &MenuHandler::LevelPanel)
      .field("ExitPanel", &MenuHandler::ExitPanel)
      .field("ModePanel", &MenuHandler::ModePanel)
      .field("GaragePanel", &MenuHandler::GaragePanel)
      .field("Loading", &MenuHandler::Loading)
      .field("rate_Us", &MenuHandler::rate_Us)
      .field("sky_Selection", &MenuHandler::sky_Selection)
      .field("ButtnSoundOn", &MenuHandler::ButtnSoundOn)
      .field("ButtnSoundoff", &MenuHandler::ButtnSoundoff)
      .field("Select_btn", &MenuHandler::Select_btn)
      .field("levelSelection", &MenuHandler::levelSelection)
      .field("modeSelection", &MenuHandler::modeSelection)
      .field("levelHandler", &MenuHandler::levelHandler)
      .field("lowCashPanel", &MenuHandler::lowCashPanel)
      .field("cashText", &MenuHandler::cashText)
      .field("playerCarsData", &MenuHandler::playerCarsData)
      .field("Lock", &MenuHandler::Lock)
      .field("PurchaseButton", &MenuHandler::PurchaseButton)
      .field("PriceObj", &MenuHandler::PriceObj)
      .field("nextPanelButton", &MenuHandler::nextPanelButton)
      .field("whichCarIsActive", &MenuHandler::whichCarIsActive);
  // Panels, modes, levels, skies.
  t.op("Play", &MenuHandler::Play)
      .op("GarageBack", &MenuHandler::GarageBack)
      .op("ModeBack", &MenuHandler::ModeBack)
      .op("LevelBack", &MenuHandler::LevelBack)
      .op("ModeCompleteCheck", &MenuHandler::ModeCompleteCheck)
      .op("SelectMode", &MenuHandler::SelectMode)
      .op("LevelCompleteCheck", &MenuHandler::LevelCompleteCheck)
      .op("SelectLevel", &MenuHandler::SelectLevel)
      .op("_EnableSkySelection", &MenuHandler::_EnableSkySelection)
      .op("_DisableSkySelection", &MenuHandler::_DisableSkySelection)
      .op("_City_Sky", &MenuHandler::_City_Sky)
      .op("_Mountains_Sky", &MenuHandler::_Mountains_Sky)
      .op("_Desert_Sky", &MenuHandler::_Desert_Sky)
      .op("_Meadows_Sky", &MenuHandler::_Meadows_Sky)
      .op("_Night_Sky", &MenuHandler::_Night_Sky)
      .routine("LevelLoading", &MenuHandler::LevelLoading)
      .op("ShowSelectbtn", &MenuHandler::ShowSelectbtn);
  // Garage.
  t.op("ChangeCar_Next", &MenuHandler::ChangeCar_Next)
      .op("ChangeCar_Back", &MenuHandler::ChangeCar_Back)
      .op("PlayerCarDetector", &MenuHandler::PlayerCarDetector)
      .op("Purchase", &MenuHandler::Purchase)
      .op("WatchVideo_ToUnlockCar", &MenuHandler::WatchVideo_ToUnlockCar)
      .op("GarageSelect", &MenuHandler::GarageSelect)
      .op("PlayerBodyColorChnage", &MenuHandler::PlayerBodyColorChnage);
  // Settings, links, quit.
  t.op("Setting", &MenuHandler::Setting)
      .op("Steering", &MenuHandler::Steering)
      .op("Tilt", &MenuHandler::Tilt)
      .op("Arrow", &MenuHandler::Arrow)
      .op("ControlChecker", &MenuHandler::ControlChecker)
      .op("soundon", &MenuHandler::soundon)
      .op("soundoff", &MenuHandler::soundoff)
      .op("_ShowRateUs", &MenuHandler::_ShowRateUs)
      .op("_HideRateUs", &MenuHandler::_HideRateUs)
      .op("RateUs", &MenuHandler::RateUs)
      .op("MoreGames", &MenuHandler::MoreGames)
      .op("PrivacyPolicy", &MenuHandler::PrivacyPolicy)
      .op("BusAd", &MenuHandler::BusAd)
      .op("MonsterAd", &MenuHandler::MonsterAd)
      .op("Exit", &MenuHandler::Exit)
      .op("Yes", &MenuHandler::Yes)
      .op("No", &MenuHandler::No);
}

void MenuHandler::awake() {
  // GarageLook and LevelStars reach the menu through Instance and do nothing while it is null.
  Instance = this;
  // The ad kit reports to whoever listens; this menu listens while it lives.
  AdKitEvents& kit = AdKitEvents::current();
  // The proceed object is passed on by reference, so the panelOpened flag set in
  // openRequestedPanel gets back to the sender.
  kit.menuMayProceed.add(this, [this](MenuProceed& proceed) { openRequestedPanel(proceed); });
  kit.rewardEarned.add(this, [this](const std::string& kind) {
    if (kind == "Car") UnlockCar();
  });
}

void MenuHandler::openRequestedPanel(MenuProceed& proceed) {
  // After the last level of a mode the menu opens on its mode panel; the
  // request is read once.
  if (!GameSession::current().isModePanel) return;
  // Cleared before the panels switch, so a second proceed event, or the next load of the menu,
  // does not open the mode panel again.
  GameSession::current().isModePanel = false;
  setShown(HomePanel, false);
  // Runs while the mode panel is still hidden, so whatever it updates there is in place when the
  // panel appears.
  ModeCompleteCheck();
  setShown(ModePanel, true);
  // Set only on this path; the early return above leaves the flag as the sender had it.
  proceed.panelOpened = true;
}

void MenuHandler::start() {
  // LevelStars finds its level by looking its button up in levelSelection, so this list has to be
  // filled before such a lookup can succeed.
  WithForLoop();
  SoundSetting();
  controls::applyStored();  // the settings show the scheme the player chose last
  ShowCurrency();
  // Written at every start, so an empty store still yields one owned car; the 0 is the car's
  // position in playerCarsData.
  Prefs::setInt(Prefs::key(keys::Car, 0), 1);  // the first car is always owned
  // Replaces any value the scene gave this registered field. GarageLook reads it every frame as an
  // index into playerCarsData.
  whichCarIsActive = 0;
}

// The garage sits between home and the modes: GarageBack undoes this step, and ModeBack returns to
// the garage from the mode panel.
void MenuHandler::Play() {
  setShown(HomePanel, false);
  setShown(GaragePanel, true);
}

void MenuHandler::GarageBack() {
  setShown(GaragePanel, false);
  setShown(HomePanel, true);
}

void MenuHandler::ModeBack() {
  setShown(ModePanel, false);
  setShown(GaragePanel, true);
}

// Goes straight to home instead of one step back to the mode panel, so Play starts the path over
// from the garage.
void MenuHandler::LevelBack() {
  setShown(LevelPanel, false);
  setShown(HomePanel, true);
}

}  // namespace tr
