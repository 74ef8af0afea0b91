// What a phone's budget is measured by: a headless start to its first
// frame, the memory of a window's frames and of a level's (resident set
// size read from /proc, so run these alone: --benchmark_filter), the CPU of
// an idle menu at the capped frame rate, and the memory all seventeen
// cross-promotion creatives keep when each is sent at 4096x4096.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/image/image_codec.h"
#include "platform/image/image_fit.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render_settings.h"
#include "platform/ui/ui_input_system.h"
#include "platform/window/render_system.h"
#include "state/pref_keys.h"

namespace {

double residentMiB() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Resident pages of the process by kind: anonymous (heap, allocator arenas,
// large allocations) and file-backed (the program and its libraries).
struct Resident {
  double anonMiB = 0, fileMiB = 0;
};
Resident residentByKind() {
  Resident r;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, f)) {
      if (std::sscanf(line, "RssAnon: %ld kB", &kb) == 1) r.anonMiB = double(kb) / 1024.0;
      if (std::sscanf(line, "RssFile: %ld kB", &kb) == 1) r.fileMiB = double(kb) / 1024.0;
    }
    std::fclose(f);
  }
  return r;
}

double processCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

std::unique_ptr<tr::Engine> engine(bool headless) {
  tr::Log::setStderrLevel(tr::LogLevel::Error);
  tr::EngineOptions o;
  o.headless = headless;
  o.assetDir = TR_ASSET_DIR;
  o.inMemoryPrefs = true;
  auto e = std::make_unique<tr::Engine>(o);
  e->scenes().onSceneSettings.push_back(&tr::RenderSettings::applySceneSettings);
  std::string err;
  e->scenes().loadBuildList(&err);
  return e;
}

tr::RenderSystem* addWindow(tr::Engine& e, bool capFrameRate, std::string* why) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  tr::RenderWindowOptions w;
  w.hidden = true;
  w.capFrameRate = capFrameRate;
  w.skipUnchangedFrames = capFrameRate;  // as the game runs its window
  auto renderer = tr::RenderSystem::open(w, why);
  if (!renderer) return nullptr;
  tr::RenderSystem* r = renderer.get();
  e.addSystem(std::move(renderer));
  e.addSystem(std::make_unique<tr::UiInputSystem>());
  return r;
}

void BM_HeadlessStartToFirstFrame(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  for (auto _ : state) {
    auto e = engine(true);
    e->addSystem(std::make_unique<tr::UiInputSystem>());
    tr::installPhysics(*e);
    tr::installAudio(*e, true);
    if (!e->scenes().loadNow(0)) {
      state.SkipWithError("the start-up scene did not load");
      return;
    }
    e->frame(0.02);
    state.PauseTiming();
    e.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->Unit(benchmark::kMillisecond);

// The window's resident memory after 100 frames and after 1,500 (uncapped,
// vsync off, the off-screen driver): growth_MiB is what frames leave behind.
void BM_WindowFrames_ResidentGrowth(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  for (auto _ : state) {
    auto e = engine(false);
    std::string why;
    tr::RenderSystem* r = addWindow(*e, false, &why);
    if (!r) {
      state.SkipWithError(("no GL context: " + why).c_str());
      return;
    }
    tr::installPhysics(*e);
    e->scenes().loadNow(e->scenes().buildIndexOf("MainMenu"));
    e->runFrames(100);
    const double at100 = residentMiB();
    e->runFrames(1400);
    const double at1500 = residentMiB();
    state.counters["rss100_MiB"] = at100;
    state.counters["rss1500_MiB"] = at1500;
    state.counters["growth_MiB"] = at1500 - at100;
  }
}
BENCHMARK(BM_WindowFrames_ResidentGrowth)->Iterations(1)->Unit(benchmark::kSecond);

// A headless level played for 500 frames by the autopilot. Beside the
// resident total: its anonymous and file-backed parts, and the heap the
// allocator has handed out (the rest of the anonymous part is freed memory
// it keeps, or memory taken outside it).
void BM_LevelFrames_Resident(benchmark::State& state) {
  for (auto _ : state) {
    auto e = engine(true);
    tr::installPhysics(*e);
    tr::Prefs::setInt(tr::keys::Mode, 0);
    tr::Prefs::setInt(tr::keys::Level, 1);
    e->scenes().loadNow(e->scenes().buildIndexOf("garage") + 1);
    e->runFrames(500);
    state.counters["rss_MiB"] = residentMiB();
    const Resident kinds = residentByKind();
    state.counters["anon_MiB"] = kinds.anonMiB;
    state.counters["file_MiB"] = kinds.fileMiB;
    const struct mallinfo2 heap = mallinfo2();
    state.counters["heap_used_MiB"] = double(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
  }
}
BENCHMARK(BM_LevelFrames_Resident)->Iterations(1)->Unit(benchmark::kMillisecond);

// The idle home screen at the capped rate: cores is the process's CPU time
// (render threads included) per second of wall time.
void BM_IdleMenu_CpuShare(benchmark::State& state) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  for (auto _ : state) {
    auto e = engine(false);
    std::string why;
    tr::RenderSystem* r = addWindow(*e, true, &why);
    if (!r) {
      state.SkipWithError(("no GL context: " + why).c_str());
      return;
    }
    e->scenes().loadNow(e->scenes().buildIndexOf("MainMenu"));
    e->runFrames(30);  // settled
    const uint64_t drawn0 = r->framesDrawn();
    const double cpu0 = processCpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    e->runFrames(120);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    state.counters["cores"] = (processCpuSeconds() - cpu0) / wall;
    state.counters["fps"] = 120 / wall;
    state.counters["drawn_per_s"] = double(r->framesDrawn() - drawn0) / wall;
  }
}
BENCHMARK(BM_IdleMenu_CpuShare)->Iterations(1)->Unit(benchmark::kSecond);

// Seventeen creatives sent at 4096x4096, each decoded into its slot's box
// (4 icons, 4 small and 4 large banners, 5 interstitials): kept_MiB is what
// stays in memory.
void BM_CreativesDecoded_17At4096(benchmark::State& state) {
  tr::Image big;
  big.width = big.height = 4096;
  big.rgba.assign(size_t(4096) * 4096 * 4, 0);
  for (size_t i = 0; i < big.rgba.size(); ++i) big.rgba[i] = uint8_t((i * 2654435761u) >> 24);
  std::vector<uint8_t> png;
  if (!tr::encodePng(big, png, nullptr)) {
    state.SkipWithError("cannot encode the test picture");
    return;
  }
  big.rgba.clear();
  const struct {
    int w, h, count;
  } boxes[] = {{150, 150, 4}, {384, 60, 4}, {300, 250, 4}, {720, 405, 5}};
  size_t kept = 0;
  for (auto _ : state) {
    kept = 0;
    for (const auto& b : boxes)
      for (int i = 0; i < b.count; ++i) {
        tr::Image out;
        tr::decodeImageFitting(png, b.w, b.h, out, nullptr);
        kept += out.rgba.size();
      }
  }
  state.counters["kept_MiB"] = double(kept) / (1024.0 * 1024.0);
}
BENCHMARK(BM_CreativesDecoded_17At4096)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
