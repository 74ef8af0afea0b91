// Fixtures for the menu tests: an engine over the game's real assets with an
// in-memory preference store, loading the real start-up, home and menu
// scenes; and small helpers to find objects and components by path.
#pragma once
#include <gtest/gtest.h>
#include "state/game_session.h"

#include <memory>
#include <string>

#include "menu/MenuHandler.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/os/os.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace tr::test {

class RealScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineOptions o;
    o.headless = true;
    o.assetDir = TR_ASSET_DIR;
    o.inMemoryPrefs = true;
    engine = std::make_unique<Engine>(o);
    std::string err;
    ASSERT_TRUE(engine->scenes().loadBuildList(&err)) << err;
    // A player who has answered the consent question: the menu opens on its
    // panels instead of the consent panel.
    if (consentOnRecord) engine->prefs().setInt("Privacy", 1);
    AudioSystem::reset();
    Os::setHeadless(true);
    Os::clearOpened();
    GameSession::current().isModePanel = false;
    GameSession::current().steerByWheel = true;
    GameSession::current().steerByAccelerometer = false;
  }
  void TearDown() override {
    engine.reset();
    GameSession::current().isModePanel = false;
  }

  // Loads a scene by name and runs its first frame (every start-up step).
  void open(const std::string& scene) {
    ASSERT_TRUE(engine->scenes().loadNow(engine->scenes().buildIndexOf(scene))) << scene;
    engine->runFrames(1);
  }
  void openMenu() {
    open("garage");
    menu = MenuHandler::Instance.get();
    ASSERT_NE(menu, nullptr);
  }

  PrefStore& prefs() { return engine->prefs(); }
  void frames(int n) { engine->runFrames(n); }
  // Seconds of headless frames (0.02 s each).
  void seconds(double s) { engine->runFrames(int(s / 0.02 + 0.5)); }

  static GameObject* at(const std::string& path) {
    GameObject* o = UiSystem::findPath(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  static bool shown(const std::string& path) {
    GameObject* o = UiSystem::findPath(path);
    return o && o->activeInHierarchy();
  }
  static std::string textAt(const std::string& path) {
    GameObject* o = at(path);
    Text* t = o ? o->getComponentInChildren<Text>(true) : nullptr;
    return t ? t->text : "<no text>";
  }
  static Button* buttonAt(const std::string& path) {
    GameObject* o = at(path);
    return o ? o->getComponent<Button>() : nullptr;
  }
  // Presses like a player: through hit-testing; fails the test with the reason.
  static void press(const std::string& path) { EXPECT_EQ(UiSystem::pressPath(path), "") << path; }

  std::unique_ptr<Engine> engine;
  MenuHandler* menu = nullptr;
  // Cleared by a fixture's constructor for a player who has not answered
  // the consent question yet: nothing stored, the menu asks first.
  bool consentOnRecord = true;
};

// Paths of the menu scene's panels and controls.
namespace menu_paths {
inline const std::string kCanvas = "Canvas";
inline const std::string kHome = "Canvas/HomePanel";
inline const std::string kGarage = "Canvas/GaragePanel";
inline const std::string kModes = "Canvas/ModePanel";
inline const std::string kLevels = "Canvas/LevelPanel";
inline const std::string kSkies = "Canvas/SkyPanel";
inline const std::string kLoading = "Canvas/LoadingPanel";
inline const std::string kSettings = "Canvas/SettingsPanel";
inline const std::string kRate = "Canvas/RateUsPanel";
inline const std::string kExit = "Canvas/ExitPanel";
inline const std::string kTutorial = "Canvas/TutorialOverlay";
inline const std::string kBottom = "Canvas/GaragePanel/BottomBar";
inline const std::string kCoins = "Canvas/GaragePanel/TopBar/Coins/Amount";
inline std::string level(int n) { return "Canvas/LevelPanel/View/Content/Level" + std::to_string(n); }
inline std::string mode(int i) { return "Canvas/ModePanel/Modes/Mode" + std::to_string(i); }
inline std::string car(int i) { return "CarSpot/Car" + std::to_string(i); }
}  // namespace menu_paths

}  // namespace tr::test
