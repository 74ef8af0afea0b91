// The ad kit core: one interstitial placement attempt that tries both
// networks ("AZ": the primary interstitial exists but is not loaded, the
// secondary network has nothing ready, so nothing is shown and nothing
// changes between rounds), and one remote settings report mapped over the
// ad configuration with all 79 keys present.
#include <benchmark/benchmark.h>

#include "ads/core/AdsController.h"
#include "ads/core/AdsDataManager.h"
#include "ads/core/AdsStarter.h"
#include "ads/core/ZorvoRemote.h"
#include "platform/ads/ad_platform.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/net/remote_settings.h"

namespace tr {
namespace {

// The engine over the game's assets with the start-up scene (the ad kit
// object with the product configuration) loaded.
struct Kit {
  Kit(AdSimConfig sim) {
    EngineOptions o;
    o.assetDir = TR_ASSET_DIR;
    o.inMemoryPrefs = true;
    engine = std::make_unique<Engine>(o);
    std::string err;
    ok = engine->scenes().loadBuildList(&err);
    AdPlatformOptions ao;
    ao.sim = sim;
    installAdPlatform(*engine, ao);
    RemoteSettingsOptions ro;
    ro.autoStart = false;
    remote = &installRemoteSettings(*engine, ro);
    ok = ok && engine->scenes().loadNow(0);
    engine->runFrames(1);
    ok = ok && AdsDataManager::Instance && AdsController::Instance && AdsStarter::Instance;
  }
  std::unique_ptr<Engine> engine;
  RemoteSettingsService* remote = nullptr;
  bool ok = false;
};

void BM_ShowInterstitial_AZ(benchmark::State& state) {
  Log::setStderrLevel(LogLevel::Error);
  AdSimConfig sim = AdSimConfig::forTests();
  sim.primary.fill = AdFillRule::none();
  sim.secondary.fill = AdFillRule::none();
  Kit kit(sim);
  if (!kit.ok) {
    state.SkipWithError("the start-up scene has no ad kit");
    return;
  }
  AdsStarter::Instance->RequestInterstitial();
  kit.engine->runFrames(30);  // the load fails: the interstitial exists, not loaded
  AdsController& c = *AdsController::Instance.get();
  for (auto _ : state) c.ShowInterstital("AZ", true);
  state.counters["interstitial_exists"] = AdsDataManager::Instance->InterstitialAd ? 1 : 0;
  Log::setStderrLevel(LogLevel::Debug);
}
BENCHMARK(BM_ShowInterstitial_AZ);

void BM_RemoteMapping_79Keys(benchmark::State& state) {
  Log::setStderrLevel(LogLevel::Error);
  Kit kit(AdSimConfig::forTests());
  if (!kit.ok) {
    state.SkipWithError("the start-up scene has no ad kit");
    return;
  }
  RemoteValues values;
  for (const RemoteKey& k : ZorvoRemote::keys()) {
    if (k.boolField)
      values[k.key] = true;
    else
      values[k.key] = std::string("https://example.com/remote/") + k.key;
  }
  kit.remote->deliverForTest(values);
  kit.engine->runFrames(2);
  ZorvoRemote* z = kit.engine->world().findObjectOfType<ZorvoRemote>();
  for (auto _ : state) z->HandleRemoteSettings(true, false, 200);
  state.counters["keys"] = double(ZorvoRemote::keys().size());
  Log::setStderrLevel(LogLevel::Debug);
}
BENCHMARK(BM_RemoteMapping_79Keys);

}  // namespace
}  // namespace tr
