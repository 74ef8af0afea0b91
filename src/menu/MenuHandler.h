// The menu controller: the one component that runs the menu scene. It owns
// the panel switches between home, garage, mode, level grid, sky and
// loading screen; the garage's car browsing, owning and painting; the
// settings (control scheme, sound), the outside links and the quit dialog.
// Almost every operation is the target of a menu button bound in the scene.
//
// The implementation is split by concern: MenuHandler.cpp (creation, start-up,
// panel switches), MenuHandlerLevels.cpp (modes, level grid, skies, loading),
// MenuHandlerGarage.cpp (cars, prices, paint), MenuHandlerSettings.cpp
// (controls, sound, links, quit).
#pragma once
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/single_instance.h"
#include "platform/core/reflect.h"

namespace tr {

class Button;
class Text;
class LevelGrid;

class Material;
struct MenuProceed;

class MenuHandler : public Component {
 public:
  TR_COMPONENT(MenuHandler)

  // One garage car: the model shown in the garage and its price in coins.
  // A car's position in playerCarsData is its identity everywhere ("Car"
  // keys, "Color", the level's own car list, which holds the same order).
  struct PlayerData {
    TR_RECORD(PlayerData)
    ObjectRef playerCar;
    int32_t playerCarPrice = 0;
    static void reflect(TypeBuilder<PlayerData>& t) {
      t.field("playerCar", &PlayerData::playerCar).field("playerCarPrice", &PlayerData::playerCarPrice);
    }
  };

  // -- scene fields, in declared order --
  ObjectRef HomePanel;
  ObjectRef LevelPanel;
  ObjectRef ExitPanel;
  ObjectRef ModePanel;
  ObjectRef GaragePanel;
  ObjectRef Loading;
  ObjectRef rate_Us;
  ObjectRef sky_Selection;
  ObjectRef ButtnSoundOn;
  ObjectRef ButtnSoundoff;
  ObjectRef Select_btn;
  // The level buttons; filled from levelHandler when the menu first runs.
  // A level's number is its 1-based position here, except for the copies
  // of a LevelGrid there, which stand for the level their cell shows now
  // (LevelGrid::levelOf).
  std::vector<Ref<Button>> levelSelection;
  // Entry i is the button of mode i.
  std::vector<Ref<Button>> modeSelection;
  ObjectRef levelHandler;
  ObjectRef lowCashPanel;
  Ref<Text> cashText;
  // The live menu controller; replaced each time the menu scene loads.
  static inline SingleInstance<MenuHandler> Instance;
  std::vector<PlayerData> playerCarsData;
  ObjectRef Lock;
  ObjectRef PurchaseButton;
  ObjectRef PriceObj;
  ObjectRef nextPanelButton;
  int32_t whichCarIsActive = 0;

  // Level buttons shown for a stored "Mode": 500 for 0 and 1, 12 for 2,
  // 20 for every other value.
  static int levelCountForMode(int mode);

  // -- panels, modes, levels and skies --
  void Play();
  void GarageBack();
  void ModeBack();
  void LevelBack();
  void ModeCompleteCheck();
  void SelectMode(int mode);
  void LevelCompleteCheck();
  // The grid below levelHandler, if it has one.
  LevelGrid* levelGrid() const;
  void SelectLevel(int level);
  void _EnableSkySelection();
  void _DisableSkySelection();
  void _City_Sky();
  void _Mountains_Sky();
  void _Desert_Sky();
  void _Meadows_Sky();
  void _Night_Sky();
  Routine LevelLoading();
  void ShowSelectbtn();

  // -- garage --
  void ChangeCar_Next();
  void ChangeCar_Back();
  void PlayerCarDetector();
  void Purchase();
  // Marks the car shown as owned and shows the owned-car controls; called by
  // Purchase. (A video asked for as "Car" unlocks the car it was asked for
  // when the ad kit reports the reward earned.) The coin label is refreshed
  // too, so the balance shown is the balance held.
  void UnlockCar();
  void WatchVideo_ToUnlockCar();
  void GarageSelect();
  void PlayerBodyColorChnage(ObjectRef color);
  // The paintable body material of the car shown (the shared one its body
  // draws with), or null when no car is shown or it has none.
  Material* paintOfCarShown();
  // Shows the car stored under "Color" when it is owned (the menu's start).
  void showChosenCar();

  // -- settings, links, quit --
  void Setting();
  void Steering();
  void Tilt();
  void Arrow();
  void ControlChecker();
  void soundon();
  void soundoff();
  void _ShowRateUs();
  void _HideRateUs();
  void RateUs(const std::string& url);
  void MoreGames(const std::string& url);
  void PrivacyPolicy(const std::string& url);
  void BusAd(const std::string& url);
  void MonsterAd(const std::string& url);
  void Exit();
  void Yes();
  void No();

  void awake() override;
  void start() override;
  static void reflect(TypeBuilder<MenuHandler>& t);

 private:
  void WithForLoop();
  void DeactvatePlayers();
  void CheckWhetherCarIsLocked();
  void ShowCurrency();
  void SoundSetting();
  // The video asked for by WatchVideo_ToUnlockCar was watched: pays its
  // coins and unlocks the car it was asked for.
  void carVideoWatched();
  // The consent gate let the menu proceed: opens the mode panel when the
  // level asked for it.
  void openRequestedPanel(MenuProceed& proceed);
  // Shows the controls of an owned car (select enabled, lock, buy and
  // price hidden) or of a locked one.
  void showOwnedControls(bool owned);
  void chooseSky(const char* key);
  // "ModeUnlocked" (never below 0) and "LevelPassed" + mode (0..count),
  // with a warning when the stored value is outside.
  int storedModeUnlocked() const;
  int storedLevelPassed(int mode, int levelCount) const;

  // Level buttons that already carry the click listener; a rebuilt grid
  // must not bind a second one.
  std::unordered_set<HandleId> boundLevelButtons_;
  int32_t videoCar_ = -1;  // the car a running "Car" video is for; -1 none
};

}  // namespace tr
