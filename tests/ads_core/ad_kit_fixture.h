// Fixtures for the ad kit tests: a headless engine with both simulated ad
// networks (fast, certain test simulation; ads held until a test closes
// them) and a remote settings service fed by the test, over a temporary
// asset folder; the ad kit object is built from a scene file with the given
// configuration values. Also small helpers to wait for the networks.
#pragma once
#include <gtest/gtest.h>
#include "state/game_session.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "ads/core/AdsController.h"
#include "ads/core/AdsDataManager.h"
#include "ads/core/AdsStarter.h"
#include "platform/ads/ad_platform.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/net/remote_settings.h"
#include "platform/os/os.h"
#include "support/test_engine.h"

namespace tr::test {

// Records what the secondary network started showing.
class PlacementWatcher : public SecondaryListener {
 public:
  void onPlacementStart(const std::string& id) override { started.push_back(id); }
  void onPlacementFinish(const std::string& id, SecondaryShowResult) override { finished.push_back(id); }
  std::vector<std::string> started, finished;
};

class AdKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    te = std::make_unique<TestEngine>();
    AdPlatformOptions o;
    o.sim = AdSimConfig::forTests();
    platform = &installAdPlatform(*te->engine, o);
    platform->holdAds(true);
    RemoteSettingsOptions r;
    r.autoStart = false;
    remote = &installRemoteSettings(*te->engine, r);
    AudioSystem::reset();
    Os::setHeadless(true);
    Os::clearOpened();
    platform->secondary().addListener(&watcher);
  }
  void TearDown() override {
    platform->secondary().removeListener(&watcher);
    te.reset();
  }

  // The ad kit's object with these AdsDataManager values, in a scene of
  // its own (build index 0), loaded and run for one frame.
  void loadKit(const nlohmann::json& config = nlohmann::json::object(), bool withStarter = true) {
    nlohmann::json data = config;
    data["type"] = "AdsDataManager";
    nlohmann::json comps = nlohmann::json::array({data});
    if (withStarter) comps.push_back({{"type", "AdsStarter"}});
    comps.push_back({{"type", "AdsController"}});
    comps.push_back({{"type", "ZorvoRemote"}});
    te->writeScene("Kit", {{"name", "Kit"}, {"objects", {{{"name", "AdKit"}, {"components", comps}}}}});
    te->writeScene("Other", {{"name", "Other"}, {"objects", nlohmann::json::array({{{"name", "Thing"}}})}});
    te->setScenes({"Kit", "Other"});
    ASSERT_TRUE(te->engine->scenes().loadNow(0));
    frames(1);
    ASSERT_NE(AdsDataManager::Instance.get(), nullptr);
  }

  // A configuration whose ads all fill: every banner and the interstitial
  // switched on, with the given priority strings.
  static nlohmann::json fullConfig() {
    return {{"zorvoAppID", "5100001"},
            {"SmallBannerAdsOnOff", true},  {"smallBannerID", "tra-unit:small"},
            {"MediumBannerAdsOnOff", true}, {"mediumBannerID", "tra-unit:medium"},
            {"LargeBannerAdsOnOff", true},  {"largeBannerID", "tra-unit:large"},
            {"AdaptiveBannerAdsOnOff", true}, {"adaptiveBannerID", "tra-unit:adaptive"},
            {"interstitialID", "tra-unit:inter"},
            {"SplashLoadingAdsOnOff", true}, {"zorvoVideoID", "video"}, {"zorvoImageID", "image"}};
  }

  AdsDataManager& config() { return *AdsDataManager::Instance.get(); }
  AdsStarter& starter() { return *AdsStarter::Instance.get(); }
  AdsController& controller() { return *AdsController::Instance.get(); }

  void frames(int n) { te->frames(n); }
  // Runs headless frames until `done` holds; the primary network's
  // initialisation arrives on a worker thread, so real time passes too.
  bool until(const std::function<bool()>& done, double wallSeconds = 5) {
    auto start = std::chrono::steady_clock::now();
    while (!done()) {
      if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(wallSeconds)) return false;
      te->frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  // Right after InitAds, before any frame: waits in real time, running no
  // frame, until the primary network's start report (from its worker
  // thread) is queued for the main loop, so the next frame takes it in. The
  // worker runs whenever the machine lets it, on a busy one many frames
  // late; waiting here keeps a test on the same frames whatever the load,
  // with no "isAdsInit: True" landing in the middle of what it watches.
  bool awaitPrimaryReport(double wallSeconds = 5) {
    auto start = std::chrono::steady_clock::now();
    while (platform->mainThread().pending() == 0) {
      if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(wallSeconds)) return false;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
  }
  // Starts both networks and waits for the requests and their loads.
  void startAndLoad() {
    starter().InitAds();
    ASSERT_TRUE(until([] { return GameSession::current().isAdsInit; })) << "the primary network never completed";
    ASSERT_TRUE(until([&] {
      PrimaryInterstitial* i = config().InterstitialAd.get();
      return !config().SplashLoadingAdsOnOff || (i && i->isLoaded());
    }));
  }

  std::unique_ptr<TestEngine> te;
  AdPlatform* platform = nullptr;
  RemoteSettingsService* remote = nullptr;
  PlacementWatcher watcher;
};

}  // namespace tr::test
