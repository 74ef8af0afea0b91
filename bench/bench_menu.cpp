// The menu scene: loading it, its first frame (the level list is built and
// the settings applied) and the level grid of mode 0 (500 levels, of which
// the grid builds buttons for the rows in view: counter level_buttons).
#include <benchmark/benchmark.h>

#include "menu/MenuHandler.h"
#include "platform/core/engine.h"

namespace tr {
namespace {

void BM_MenuStart(benchmark::State& state) {
  EngineOptions o;
  o.assetDir = TR_ASSET_DIR;
  o.inMemoryPrefs = true;
  Engine engine(o);
  std::string err;
  if (!engine.scenes().loadBuildList(&err)) {
    state.SkipWithError(err.c_str());
    return;
  }
  int menu = engine.scenes().buildIndexOf("garage");
  int startup = engine.scenes().buildIndexOf("Startup");
  size_t buttons = 0;
  for (auto _ : state) {
    if (!engine.scenes().loadNow(menu)) {
      state.SkipWithError("the menu scene did not load");
      return;
    }
    engine.runFrames(1);
    MenuHandler* m = MenuHandler::Instance.get();
    m->SelectMode(0);
    buttons = m->levelSelection.size();
    state.PauseTiming();
    engine.scenes().loadNow(startup);  // the next load starts from a small scene
    state.ResumeTiming();
  }
  state.counters["level_buttons"] = double(buttons);
}
BENCHMARK(BM_MenuStart)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tr
