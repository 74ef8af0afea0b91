// --demo: plays the whole road from build index 0 as a player would,
// pressing buttons by their paths through the UI's hit test: the loading
// screen, the home screen, the menu's home panel, the garage (next car,
// unlocked by a video on the first run, back, select), mode 0, the highest
// open level, a sky, the level driven by the autopilot to its finish, next
// on the complete panel, then home. Each step prints one line; the run
// succeeds when it ends on the menu's home panel with the level's progress
// stored, so a second run on the same data directory plays the next level
// (and finds the car already unlocked).
//
// The level's buttons are found by what they are bound to ("LoadNextLevel",
// "LevelPause", "Home"), not by their names, so the road does not depend on
// how the level scene names its panels.
//
// Ads: the consent panel is accepted on the first start, and every
// full-screen ad that opens on the way is closed as soon as its close
// control is there (one line each).
//
// The whole road has a real-time bound (--demo-limit, ads included): the
// step under way when it passes fails, so an ad that never leaves the
// screen ends the run with exit 1 rather than holding it.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "ads/core/AdsDataManager.h"
#include "ads/rewarded/RewardedVideoManager.h"
#include "app/app.h"
#include "level/GameManager.h"
#include "menu/MenuHandler.h"
#include "platform/ads/ad_platform.h"
#include "platform/core/engine.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_system.h"
#include "state/VideoRewards.h"
#include "state/pref_keys.h"
#include "state/game_session.h"

namespace tr {
namespace {

const char* const kMenuHome = "Canvas/HomePanel";
const char* const kConsentPanel = "Canvas/ConsentPanel";

class DemoRoad {
 public:
  DemoRoad(Engine& engine, bool window, double limitSeconds)
      : engine_(engine), window_(window), limitSeconds_(limitSeconds) {}

  int run();

 private:
  using Clock = std::chrono::steady_clock;

  // One frame: real frame times in the window, the fixed step headless.
  void frame() {
    if (!window_) {
      engine_.frame(engine_.options().headlessFrameStep);
    } else {
      auto now = Clock::now();
      double dt = std::chrono::duration<double>(now - last_).count();
      last_ = now;
      engine_.frame(std::clamp(dt, 0.001, 0.1));
    }
    closeAds();
  }
  bool overTime() const { return engine_.time().realTime() - startedAt_ > limitSeconds_; }
  // Skips a video and closes a full-screen ad as soon as their controls
  // are there.
  void closeAds() {
    AdPlatform* ads = AdPlatform::of(engine_);
    if (!ads || !ads->fullScreenAdShowing()) {
      adUp_ = false;
      return;
    }
    adSeconds_ += engine_.time().unscaledDeltaTime();
    if (!adUp_) {
      std::printf("demo: an ad opened\n");
      std::fflush(stdout);
    }
    adUp_ = true;
    if (!watchingVideo_ && ads->pressSkip().empty()) {
      std::printf("demo: skipped the video\n");
      std::fflush(stdout);
    }
    if (ads->pressClose().empty()) {
      std::printf("demo: closed the ad\n");
      std::fflush(stdout);
    }
  }
  // Before a press: no full-screen ad may cover the screen.
  bool waitForNoAd() {
    AdPlatform* ads = AdPlatform::of(engine_);
    double realStart = engine_.time().realTime();
    while (ads && ads->fullScreenAdShowing()) {
      if (engine_.quitRequested() || overTime() || engine_.time().realTime() - realStart > 60) return false;
      frame();
    }
    return true;
  }
  // Frames until `done` holds or `seconds` of game time pass (with a real
  // time cap, so a stopped clock cannot hang the run).
  bool waitFor(const std::function<bool()>& done, double seconds) {
    double start = engine_.time().time(), realStart = engine_.time().realTime(), adStart = adSeconds_;
    while (!done()) {
      if (engine_.quitRequested() || overTime()) return false;
      // Time with an ad on screen does not count: the game stands still.
      double real = engine_.time().realTime() - realStart - (adSeconds_ - adStart);
      if (engine_.time().time() - start > seconds || real > seconds * 2 + 5) return false;
      frame();
    }
    return true;
  }
  // Lets the step be seen in the window; headless, a few frames settle it.
  void linger() {
    double realStart = engine_.time().realTime();
    double wait = window_ ? 0.7 : 0.1;
    while (engine_.time().realTime() - realStart < wait && !engine_.quitRequested() && !overTime()) frame();
  }
  // Prints the step and its outcome; false ends the road.
  bool step(const std::string& what, const std::function<std::string()>& act) {
    ++number_;
    std::string why = act();
    if (why.empty() && engine_.quitRequested()) why = "the game was closed";
    if (overTime())
      why = "the demo took longer than its limit of " + std::to_string(int(limitSeconds_)) + " s" +
            (why.empty() ? "" : " (" + why + ")");
    if (why.empty()) {
      std::printf("demo: step %d: %s: ok\n", number_, what.c_str());
    } else {
      std::printf("demo: step %d: %s: FAILED: %s\n", number_, what.c_str(), why.c_str());
      failedStep_ = number_;
    }
    std::fflush(stdout);
    if (why.empty()) linger();
    return why.empty();
  }
  std::string press(const std::string& path) {
    if (!waitForNoAd()) return "a full-screen ad did not close";
    std::string why = UiSystem::pressPath(path);
    return why.empty() ? why : "pressing " + path + ": " + why;
  }
  static bool shown(const std::string& path) {
    GameObject* o = UiSystem::findPath(path);
    return o && o->activeInHierarchy();
  }
  bool inScene(const char* name) const { return engine_.scenes().activeSceneName() == name; }
  std::string pressAndWait(const std::string& path, const std::function<bool()>& done, double seconds,
                           const std::string& waitingFor) {
    if (std::string why = press(path); !why.empty()) return why;
    return waitFor(done, seconds) ? "" : "no " + waitingFor + " after " + std::to_string(int(seconds)) + " s";
  }
  // The path of an active, interactable button bound to `op`, or empty.
  std::string buttonBoundTo(const std::string& op) const {
    for (Button* b : engine_.world().findObjectsOfType<Button>()) {
      if (!b->interactable || !b->gameObject().activeInHierarchy()) continue;
      for (const OpCall& c : b->onClick.calls)
        if (c.op == op) return b->gameObject().path();
    }
    return {};
  }
  // Car `car` (shown) unlocked by its watch-video button: the video plays
  // to its end and is closed, the grant unlocks the car and adds its coins.
  // A car the last run already unlocked is passed by.
  std::string unlockByVideo(int car) {
    std::string key = Prefs::key(keys::Car, car);
    if (Prefs::getInt(key) != 0) {
      std::printf("demo: car %d is already owned\n", car);
      std::fflush(stdout);
      return {};
    }
    RewardedVideoManager* videos = RewardedVideoManager::Instance.get();
    AdPlatform* ads = AdPlatform::current();
    if (!videos || !ads) return "no rewarded videos in this build";
    if (!waitFor([&] { return videos->IsVideoReady(); }, 10)) return "no video was ready within 10 s";
    int coins = Prefs::getInt(keys::Coins);
    if (std::string why = press("Canvas/GaragePanel/BottomBar/Lock/WatchVideo"); !why.empty()) return why;
    // This one is watched to its end (not skipped), then closed.
    watchingVideo_ = true;
    bool started = waitFor([&] { return ads->fullScreenAdShowing(); }, 5);
    bool granted = started && waitFor([&] { return Prefs::getInt(key) != 0; }, 60);
    watchingVideo_ = false;
    if (!started) return "the video did not start";
    if (!granted) return "the video was not granted";
    if (!waitForNoAd()) return "the video stayed on screen";
    // A balance near the 32-bit limit stops there: the grant is what fits.
    int32_t expected = Prefs::saturatingAdd(coins, rewards::videoCoins("Car"));
    if (int32_t now = Prefs::getInt(keys::Coins); now != expected)
      return "the video paid " + std::to_string(int64_t(now) - coins) + " coins, not " +
             std::to_string(int64_t(expected) - coins);
    if (shown("Canvas/GaragePanel/BottomBar/Lock")) return "the lock is still shown";
    std::printf("demo: car %d unlocked by a video\n", car);
    std::fflush(stdout);
    return {};
  }
  void driveWithAutopilot() {
    for (VehicleController* v : engine_.world().findObjectsOfType<VehicleController>())
      if (v->gameObject().activeInHierarchy()) v->autopilot = true;
  }

  Engine& engine_;
  bool window_;
  double limitSeconds_;
  double startedAt_ = engine_.time().realTime();
  bool watchingVideo_ = false;  // a rewarded video runs to its end
  Clock::time_point last_ = Clock::now();
  int number_ = 0;
  int failedStep_ = 0;
  bool adUp_ = false;
  double adSeconds_ = 0;  // real seconds with a full-screen ad on screen
};

int DemoRoad::run() {
  int level = 0, menuIndex = -1;
  uint64_t loads = 0;
  bool ok =
      step("open the loading screen (build index 0)",
           [&]() -> std::string {
             if (!engine_.scenes().loadNow(0)) return std::string("build index 0 did not load; see the log");
             return std::string();
           }) &&
      step("wait for the home screen",
           [&]() -> std::string {
             return waitFor([&] { return inScene("MainMenu") && shown(kMenuHome); }, 10)
                        ? ""
                        : "the home screen did not open within 10 s";
           }) &&
      step("press Play on the home screen",
           [&]() -> std::string {
             return pressAndWait(
                 "Canvas/HomePanel/Play",
                 [&] { return inScene("garage") && (shown(kMenuHome) || shown(kConsentPanel)); }, 5,
                 "menu home panel");
           }) &&
      step("answer the consent question",
           [&]() -> std::string {
             if (!shown(kConsentPanel)) return std::string();  // answered on an earlier run
             return pressAndWait(
                 std::string(kConsentPanel) + "/Card/Accept", [&] { return shown(kMenuHome); }, 5,
                 "menu home panel after accepting");
           }) &&
      step("open the garage", [&]() -> std::string {
        if (std::string why = press("Canvas/HomePanel/Side/Play"); !why.empty()) return why;
        menuIndex = engine_.scenes().activeBuildIndex();
        return shown("Canvas/GaragePanel") ? "" : "the garage panel did not open";
      }) &&
      step("browse to the next car", [&]() -> std::string {
        if (std::string why = press("Canvas/GaragePanel/NextCar"); !why.empty()) return why;
        MenuHandler* m = MenuHandler::Instance.get();
        if (!m || m->whichCarIsActive != 1) return "car 1 is not shown";
        return unlockByVideo(1);
      }) &&
      step("browse back", [&]() -> std::string {
        if (std::string why = press("Canvas/GaragePanel/PrevCar"); !why.empty()) return why;
        MenuHandler* m = MenuHandler::Instance.get();
        return m && m->whichCarIsActive == 0 ? "" : "car 0 is not shown";
      }) &&
      step("select the car",
           [&]() -> std::string {
             if (std::string why = press("Canvas/GaragePanel/BottomBar/Select"); !why.empty()) return why;
             return shown("Canvas/ModePanel") ? "" : "the mode panel did not open";
           }) &&
      step("pick mode 0",
           [&]() -> std::string {
             if (std::string why = press("Canvas/ModePanel/Modes/Mode0"); !why.empty()) return why;
             return shown("Canvas/LevelPanel") ? "" : "the level grid did not open";
           }) &&
      step("pick the highest open level",
           [&]() -> std::string {
             int passed = Prefs::getInt(Prefs::key(keys::LevelPassed, 0));
             int count = MenuHandler::levelCountForMode(0);
             if (passed < 0 || passed > count) return "no level is open (LevelPassed0 = " + std::to_string(passed) + ")";
             level = std::min(passed + 1, count);
             frame();  // the grid lays out
             std::string path = "Canvas/LevelPanel/View/Content/Level" + std::to_string(level);
             // The grid builds buttons for the rows in view only: scroll down
             // to the level's row a wheel step a frame, as a player would.
             if (GameObject* view = UiSystem::findPath("Canvas/LevelPanel/View"))
               if (auto* scroll = view->getComponent<ScrollRect>())
                 for (int i = 0; i < 100; ++i) {
                   GameObject* b = UiSystem::findPath(path);
                   if (b && b->activeInHierarchy()) break;
                   scroll->scrollBy({0, scroll->wheelStep});
                   frame();
                 }
             if (std::string why = press(path); !why.empty()) return why;
             std::printf("demo: level %d\n", level);
             return Prefs::getInt(keys::Level) == level ? "" : std::string("\"Level\" was not stored");
           }) &&
      step("pick a sky",
           [&]() -> std::string {
             return pressAndWait(
                 "Canvas/SkyPanel/Skies/City", [&] { return engine_.scenes().activeBuildIndex() == menuIndex + 1; }, 5,
                 "level scene");
           }) &&
      step("drive to the finish with the autopilot",
           [&]() -> std::string {
             // The balance when the finish is reached (the car stands from
             // then on, so no pickup adds to it before the reward).
             int32_t atFinish = 0;
             bool finished = false;
             bool done = waitFor(
                 [&] {
                   driveWithAutopilot();
                   if (!finished && GameSession::current().levelComplete) {
                     finished = true;
                     atFinish = Prefs::getInt(keys::Coins);
                   }
                   return !buttonBoundTo("LoadNextLevel").empty();
                 },
                 240);
             if (done) {
               GameManager* gm = GameManager::Instance.get();
               int32_t reward = gm ? gm->levelRewardPaid() : 0;
               if (reward <= 0) return std::string("the complete panel paid no level reward");
               int32_t expected = Prefs::saturatingAdd(atFinish, reward);
               if (Prefs::getInt(keys::Coins) != expected)
                 return "the level reward of " + std::to_string(reward) + " did not land in \"Coins\"";
               std::printf("demo: level reward %d paid into the coins\n", reward);
               return std::string();
             }
             if (!engine_.world().findObjectOfType<VehicleController>())
               return std::string("the level scene has no car");
             return std::string("no complete panel with a next button within 240 s");
           }) &&
      step("press next",
           [&]() -> std::string {
             loads = engine_.scenes().loadCount();
             if (std::string why = press(buttonBoundTo("LoadNextLevel")); !why.empty()) return why;
             if (!waitFor([&] { return engine_.scenes().loadCount() > loads; }, 10))
               return std::string("next loaded nothing");
             return std::string();
           }) &&
      step("go home",
           [&]() -> std::string {
             if (!inScene("garage")) {
               // In the next level: home sits on the pause panel when it is
               // not on screen already.
               if (buttonBoundTo("Home").empty()) {
                 if (!waitFor([&] { return !buttonBoundTo("LevelPause").empty(); }, 5))
                   return std::string("no pause button in the level");
                 if (std::string why = press(buttonBoundTo("LevelPause")); !why.empty()) return why;
                 frame();
               }
               std::string home = buttonBoundTo("Home");
               if (home.empty()) return std::string("no home button in the level");
               if (std::string why = press(home); !why.empty()) return why;
             } else if (shown("Canvas/ModePanel")) {
               // The mode's last level was played: the menu opened on its modes.
               if (std::string why = press("Canvas/ModePanel/Back"); !why.empty()) return why;
               if (std::string why = press("Canvas/GaragePanel/TopBar/Back"); !why.empty()) return why;
             }
             return waitFor([&] { return inScene("garage") && shown(kMenuHome); }, 10)
                        ? ""
                        : std::string("the menu's home panel did not open");
           }) &&
      step("check the stored progress", [&]() -> std::string {
        int passed = Prefs::getInt(Prefs::key(keys::LevelPassed, 0));
        if (passed < level)
          return "LevelPassed0 is " + std::to_string(passed) + ", not " + std::to_string(level) + " or more";
        return std::string();
      });
  if (!ok) {
    std::printf("demo: failed at step %d\n", failedStep_);
    return 1;
  }
  std::printf("demo: done: level %d of mode 0 finished\n", level);
  return 0;
}

}  // namespace

int runDemo(Engine& engine, const CliOptions& options) {
  DemoRoad road(engine, !options.headless, double(options.demoLimitSeconds));
  return road.run();
}

}  // namespace tr
