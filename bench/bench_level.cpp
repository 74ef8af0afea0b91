// Cost of starting a level (loading the level scene and setting up level
// 500 of mode 0, its template already generated) and of one headless frame
// while the autopilot drives level 250 with physics, and the share of that
// frame the best run's recording and its ghost's replay take.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/app.h"
#include "level/BestRun.h"
#include "level/GameManager.h"
#include "state/game_session.h"
#include "level/GhostCar.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics_system.h"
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

// The timed load, in a function of its own so a profile can count it
// alone: valgrind --tool=callgrind --toggle-collect='*warmLevelLoad*'.
[[gnu::noinline]] void warmLevelLoad(tr::Engine& e) { startLevel(e, 0, 500); }

void BM_LevelLoad_Mode0Level500(benchmark::State& state) {
  auto e = levelEngine();
  startLevel(*e, 0, 500);  // generates and keeps the template, as a first play would
  for (auto _ : state) {
    warmLevelLoad(*e);
    benchmark::DoNotOptimize(tr::GameManager::Instance.get());
  }
  state.counters["objects"] = double(e->world().objectCount());
}
BENCHMARK(BM_LevelLoad_Mode0Level500)->Unit(benchmark::kMillisecond);

// The timed frame, in a function of its own so a profile can count it
// alone: valgrind --tool=callgrind --toggle-collect='*drivingFrame*'.
[[gnu::noinline]] void drivingFrame(tr::Engine& e) { e.frame(0.02); }

// The argument is the level of mode 0: 1 and 500 beside 250 show what the
// frame's cost owes to how much stands in the level.
void BM_LevelFrame_Driving(benchmark::State& state) {
  const int level = int(state.range(0));
  auto e = levelEngine();
  startLevel(*e, 0, level);
  auto drive = [&] {
    for (auto* v : e->world().findObjectsOfType<tr::VehicleController>()) v->autopilot = true;
  };
  drive();
  for (auto _ : state) {
    drivingFrame(*e);
    if (tr::GameSession::current().levelComplete) {
      state.PauseTiming();
      startLevel(*e, 0, level);
      drive();
      state.ResumeTiming();
    }
  }
  state.counters["objects"] = double(e->world().objectCount());
  state.counters["bodies"] = double(e->system<tr::PhysicsSystem>()->bodyCount());
}
BENCHMARK(BM_LevelFrame_Driving)->Arg(250)->Arg(1)->Arg(500)->Unit(benchmark::kMicrosecond);

// The run clock's recording and the ghost car's replay, per level frame:
// the two calls the engine makes of them each frame, on a running level of
// the same drive whose best run replays beside the car. The calls run alone
// in the timed loop (the engine's own calls of them are switched off), each
// pair a frame of 0.02 s of the run clock, so the recording keeps taking a
// sample every fifth frame; the level starts again, untimed, every 30 s of
// run clock, while the ghost (about a minute long) still drives.
void BM_LevelFrame_GhostRecordReplay(benchmark::State& state) {
  auto e = levelEngine();
  // A first finish keeps the run the later tries replay.
  startLevel(*e, 0, 250);
  for (auto* v : e->world().findObjectsOfType<tr::VehicleController>()) v->autopilot = true;
  for (int f = 0; f < 20000 && !tr::GameSession::current().levelComplete; ++f) e->frame(0.02);
  tr::BestRun* best = nullptr;
  tr::GhostCar* ghost = nullptr;
  auto restart = [&] {
    startLevel(*e, 0, 250);
    best = e->world().findObjectOfType<tr::BestRun>();
    ghost = e->world().findObjectOfType<tr::GhostCar>();
    best->setEnabled(false);
    ghost->setEnabled(false);
  };
  restart();
  if (!ghost->ghost() || ghost->ghost()->durationSeconds() < 31) state.SkipWithError("no ghost of a minute was kept");
  int frames = 0;
  for (auto _ : state) {
    best->update();
    ghost->lateUpdate();
    if (++frames == 1500) {
      state.PauseTiming();
      restart();
      frames = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_LevelFrame_GhostRecordReplay)->Iterations(300000)->Unit(benchmark::kNanosecond);

}  // namespace
