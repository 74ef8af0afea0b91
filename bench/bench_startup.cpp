// Start-up costs. A cold level load: a fresh engine each iteration (its
// prefab library, physics world and shape cache empty), the level scene
// with level 500 of mode 0 generated, copied and set up, and its first
// step. Start to first frame: the engine and the window renderer opened on
// the off-screen driver as the game opens them (with a program cache in a
// fresh folder, so the first iteration fills it and the others start as a
// player's second start does), the start-up scene loaded and its first
// frame drawn and finished (argument 1: and a PNG screenshot of it written).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <memory>
#include <string>

#include "app/app.h"
#include "level/GameManager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/gfx/gfx_device.h"
#include "platform/render/render_bridge.h"
#include "platform/render/render_settings.h"
#include "platform/window/render_system.h"
#include "platform/ui/ui_input_system.h"
#include "state/pref_keys.h"

namespace {

void BM_LevelLoadCold_Mode0Level500(benchmark::State& state) {
  tr::Log::setStderrLevel(tr::LogLevel::Error);
  size_t objects = 0;
  // The process's engines share the parsed prefab files and what is built
  // from inputs alone (the shaped ground, the generated level document).
  auto documents = std::make_shared<tr::ParsedDocuments>(/*keepBuiltResults=*/true);
  for (auto _ : state) {
    tr::EngineOptions o;
    o.assetDir = TR_ASSET_DIR;
    o.inMemoryPrefs = true;
    o.parsedDocuments = documents;
    auto e = std::make_unique<tr::Engine>(o);
    std::string err;
    if (!e->scenes().loadBuildList(&err)) {
      state.SkipWithError(err.c_str());
      return;
    }
    tr::installPhysics(*e);
    tr::Prefs::setInt(tr::keys::Mode, 0);
    tr::Prefs::setInt(tr::keys::Level, 500);
    e->scenes().loadNow(e->scenes().buildIndexOf("garage") + 1);
    e->frame(0.02);  // the set-up and the first physics step
    benchmark::DoNotOptimize(tr::GameManager::Instance.get());
    objects = e->world().objectCount();
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = double(objects);
}
BENCHMARK(BM_LevelLoadCold_Mode0Level500)->Unit(benchmark::kMillisecond);

void BM_StartToFirstFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  tr::Log::setStderrLevel(tr::LogLevel::Error);
  const bool screenshot = state.range(0) != 0;
  const std::string tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  const std::string shot = tmp + "/tr-bench-shot.png";
  const std::string programs = tmp + "/tr-bench-programs-" + std::to_string(::getpid());
  std::error_code ec;
  std::filesystem::remove_all(programs, ec);
  for (auto _ : state) {
    tr::EngineOptions o;
    o.headless = false;
    o.assetDir = TR_ASSET_DIR;
    o.inMemoryPrefs = true;
    auto e = std::make_unique<tr::Engine>(o);
    e->scenes().onSceneSettings.push_back(&tr::RenderSettings::applySceneSettings);
    std::string err;
    if (!e->scenes().loadBuildList(&err)) {
      state.SkipWithError(err.c_str());
      return;
    }
    tr::RenderWindowOptions w;
    w.hidden = true;
    w.keepFrames = screenshot;
    w.programCacheDir = programs;
    auto renderer = tr::RenderSystem::open(w, &err);
    if (!renderer) {
      state.SkipWithError(("no GL context: " + err).c_str());
      return;
    }
    tr::RenderSystem* r = renderer.get();
    e->addSystem(std::move(renderer));
    e->addSystem(std::make_unique<tr::UiInputSystem>());
    tr::installPhysics(*e);
    tr::installAudio(*e, false);
    if (!e->scenes().loadNow(0)) {
      state.SkipWithError("the start-up scene did not load");
      return;
    }
    e->frame(0.02);
    r->device().finish();
    if (screenshot && !tr::RenderBridge::current()->screenshot(shot)) {
      state.SkipWithError("no screenshot");
      return;
    }
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
  if (screenshot) std::remove(shot.c_str());
  std::filesystem::remove_all(programs, ec);
}
BENCHMARK(BM_StartToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
