// Cost of starting a level (loading the level scene and setting up level
// 500 of mode 0, its template already generated) and of one headless frame
// while the autopilot drives level 250 with physics, and the share of that
// frame the best run's recording and its ghost's replay take.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/app.h"
#include "level/BestRun.h"
#include "level/GameManager.h"
#include "level/GhostCar.h"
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

// The run clock's recording and the ghost car's replay in one frame of the
// same drive, the level's best run replaying beside the car: only those two
// calls are timed (the engine's own calls of them are switched off after
// the first frame, and the frame itself runs untimed).
void BM_LevelFrame_GhostRecordReplay(benchmark::State& state) {
  auto e = levelEngine();
  auto drive = [&] {
    for (auto* v : e->world().findObjectsOfType<tr::VehicleController>()) v->autopilot = true;
  };
  // A first finish keeps the run the later tries replay.
  startLevel(*e, 0, 250);
  drive();
  for (int f = 0; f < 20000 && !tr::GameManager::levelComplete; ++f) e->frame(0.02);
  tr::BestRun* best = nullptr;
  tr::GhostCar* ghost = nullptr;
  auto restart = [&] {
    startLevel(*e, 0, 250);
    drive();
    best = e->world().findObjectOfType<tr::BestRun>();
    ghost = e->world().findObjectOfType<tr::GhostCar>();
    best->setEnabled(false);
    ghost->setEnabled(false);
  };
  restart();
  if (!ghost->ghost()) state.SkipWithError("no ghost was kept");
  for (auto _ : state) {
    e->frame(0.02);
    auto t0 = std::chrono::steady_clock::now();
    best->update();
    ghost->lateUpdate();
    auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    if (tr::GameManager::levelComplete) restart();
  }
}
BENCHMARK(BM_LevelFrame_GhostRecordReplay)->UseManualTime()->Unit(benchmark::kNanosecond);

}  // namespace
