#include "app/app.h"

#include <chrono>
#include <cstdio>
#include <iostream>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/os/os.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/pref_store_dump.h"
#include "platform/render/render_bridge.h"
#include "platform/render/render_settings.h"
#include "platform/ui/ui_input_system.h"

namespace tr {
namespace {

bool startScene(Engine& engine, const CliOptions& o) {
  int index = 0;
  if (o.scene) {
    const std::string& s = *o.scene;
    char* end = nullptr;
    long n = std::strtol(s.c_str(), &end, 10);
    if (!s.empty() && end && *end == 0) {
      index = int(n);
    } else {
      index = engine.scenes().buildIndexOf(s);
      if (index < 0) {
        std::fprintf(stderr, "tarmac-run: no scene named '%s' in the build list\n", s.c_str());
        return false;
      }
    }
    if (index < 0 || index >= int(engine.scenes().buildList().size())) {
      std::fprintf(stderr, "tarmac-run: no scene at build index %d\n", index);
      return false;
    }
  }
  return engine.scenes().loadNow(index);
}

}  // namespace

int runApp(const CliOptions& o) {
  EngineOptions eo;
  eo.headless = o.headless;
  eo.dataDir = o.dataDir;
  Engine engine(eo);
  Os::setHeadless(o.headless);
  AudioSystem::reset();
  // Each scene brings its own sky and fog before its objects wake.
  engine.scenes().onSceneSettings.push_back(&RenderSettings::applySceneSettings);
  for (auto& [k, v] : o.setInts) engine.prefs().setInt(k, v);
  for (auto& [k, v] : o.setStrings) engine.prefs().setString(k, v);
  if (o.printPrefs) {
    std::cout << formatPrefs(engine.prefs());
    return 0;
  }
  std::string err;
  if (!engine.scenes().loadBuildList(&err)) {
    std::fprintf(stderr, "tarmac-run: %s\n", err.c_str());
    return 1;
  }
  if (!o.headless || o.screenshot) {
    std::string why;
    if (!installRenderer(engine, o, &why)) {
      std::fprintf(stderr, "tarmac-run: %s\n", why.c_str());
      return 2;
    }
  }
  engine.addSystem(std::make_unique<UiInputSystem>());
  installPhysics(engine);
  installAudio(engine, o.headless);

  if (o.checkLevels) return runCheckLevels(engine, o);
  if (o.demo) return runDemo(engine, o);
  if (!startScene(engine, o)) return 1;

  long frames = o.frames.value_or(-1);
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  for (long f = 0; frames < 0 || f < frames; ++f) {
    if (engine.quitRequested()) break;
    if (o.autoplay)
      for (auto* v : engine.world().findObjectsOfType<VehicleController>()) v->autopilot = true;
    if (o.headless) {
      engine.frame(eo.headlessFrameStep);
    } else {
      auto now = Clock::now();
      double dt = std::chrono::duration<double>(now - last).count();
      last = now;
      engine.frame(std::min(dt, 0.1));
    }
  }
  if (o.screenshot) {
    auto* r = RenderBridge::current();
    if (!r || !r->screenshot(*o.screenshot)) {
      std::fprintf(stderr, "tarmac-run: could not write the screenshot %s\n", o.screenshot->c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace tr
