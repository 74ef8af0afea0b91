// Cost of starting a level (loading the level scene and setting up level
// 500 of mode 0, its template already generated) and of one headless frame
// while the autopilot drives level 250 with physics.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/app.h"
#include "level/GameManager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/prefs/prefs.h"
#include "state/pref_keys.h"

namespace {

std::unique_ptr<tr::Engine> levelEngine() {
  tr::Log::setStderrLevel(tr::LogLevel::Error);
  tr::EngineOptions o;
  o.assetDir = TR_ASSET_DIR;
  o.inMemoryPrefs = true;
  auto e = std::make_unique<tr::Engine>(o);
  std::string err;
  e->scenes().loadBuildList(&err);
  tr::installPhysics(*e);
  return e;
}

int levelScene(tr::Engine& e) { return e.scenes().buildIndexOf("garage") + 1; }

void startLevel(tr::Engine& e, int mode, int level) {
  tr::Prefs::setInt(tr::keys::Mode, mode);
  tr::Prefs::setInt(tr::keys::Level, level);
  e.scenes().loadNow(levelScene(e));
  e.frame(0.02);  // the set-up runs in the first frame
}

void BM_LevelLoad_Mode0Level500(benchmark::State& state) {
  auto e = levelEngine();
  startLevel(*e, 0, 500);  // generates and keeps the template, as a first play would
  for (auto _ : state) {
    startLevel(*e, 0, 500);
    benchmark::DoNotOptimize(tr::GameManager::Instance.get());
  }
  state.counters["objects"] = double(e->world().objectCount());
}
BENCHMARK(BM_LevelLoad_Mode0Level500)->Unit(benchmark::kMillisecond);

void BM_LevelFrame_Driving(benchmark::State& state) {
  auto e = levelEngine();
  startLevel(*e, 0, 250);
  auto drive = [&] {
    for (auto* v : e->world().findObjectsOfType<tr::VehicleController>()) v->autopilot = true;
  };
  drive();
  for (auto _ : state) {
    e->frame(0.02);
    if (tr::GameManager::levelComplete) {
      state.PauseTiming();
      startLevel(*e, 0, 250);
      drive();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_LevelFrame_Driving)->Unit(benchmark::kMicrosecond);

}  // namespace
