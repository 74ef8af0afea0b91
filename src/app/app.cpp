#include "app/app.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "app/app_life.h"
#include "app/asset_dir.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/os/os.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/pref_store_dump.h"
#include "platform/render/render_bridge.h"
#include "platform/render/render_settings.h"
#include "platform/ui/opener_notice.h"
#include "platform/ui/ui_input_system.h"
#include "platform/ui/ui_screen.h"

namespace tr {
namespace {

// The build index --scene names, or -1 with the message printed. A number
// is checked against the build list before it is narrowed, so 4294967297
// is not taken for 1.
int sceneIndexFromCli(Engine& engine, const std::string& s) {
  const size_t count = engine.scenes().buildList().size();
  const size_t sign = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (s.size() > sign && s.find_first_not_of("0123456789", sign) == std::string::npos) {
    long long n = 0;
    const char* first = s.data() + (s[0] == '+' ? 1 : 0);
    auto r = std::from_chars(first, s.data() + s.size(), n);
    if (r.ec != std::errc() || n < 0 || static_cast<unsigned long long>(n) >= count) {
      std::fprintf(stderr, "tarmac-run: no scene at build index %s (the build list has 0..%zu)\n", s.c_str(),
                   count ? count - 1 : 0);
      return -1;
    }
    return int(n);
  }
  int index = engine.scenes().buildIndexOf(s);
  if (index < 0) std::fprintf(stderr, "tarmac-run: no scene named '%s' in the build list\n", s.c_str());
  return index;
}

// Scene loads that fail while the game runs: the load keeps the old scene,
// which on the start-up screen means a loading screen for ever.
class FailedLoads {
 public:
  FailedLoads() {
    sink_ = Log::addSink([this](const LogLine& l) {
      if (l.level == LogLevel::Error && l.context == "SceneManager" && l.message.starts_with("scene '") &&
          l.message.find("was not loaded") != std::string::npos) {
        ++count_;
        last_ = l.message.substr(0, l.message.find(" was not loaded"));
      }
    });
  }
  ~FailedLoads() { Log::removeSink(sink_); }
  int count() const { return count_; }
  const std::string& last() const { return last_; }

 private:
  int sink_ = 0;
  int count_ = 0;
  std::string last_;
};

// --print-prefs and --set-*: they are about the store, so a store that
// cannot be opened (or written, for --set-*) fails the run with one line
// instead of a log line and exit 0. The store's own log lines are held
// back while it opens and shown only when the run goes on.
std::string openStoreFor(Engine& engine, const CliOptions& o) {
  std::vector<LogLine> held;
  int sink = Log::addSink([&](const LogLine& l) { held.push_back(l); });
  Log::setStderrMuted(true);
  PrefStore& store = engine.prefs();
  Log::setStderrMuted(false);
  Log::removeSink(sink);
  std::string storeError;
  for (const LogLine& l : held)
    if (l.level == LogLevel::Error && storeError.empty()) storeError = l.message;
  const std::string flag = o.printPrefs ? "--print-prefs" : !o.setInts.empty() ? "--set-int" : "--set-string";
  if (!store.isOpen()) return flag + ": no preference store: " + storeError;
  if (store.readOnly() && !o.setInts.empty()) return "--set-int " + o.setInts[0].first + ": the preference store " + store.path() + " is read-only; nothing was stored";
  if (store.readOnly() && !o.setStrings.empty()) return "--set-string " + o.setStrings[0].first + ": the preference store " + store.path() + " is read-only; nothing was stored";
  for (const LogLine& l : held) Log::write(l.level, l.context, l.message);
  for (auto& [k, v] : o.setInts)
    if (!store.setInt(k, v)) return "--set-int " + k + ": not stored (the log above says why)";
  for (auto& [k, v] : o.setStrings)
    if (!store.setString(k, v)) return "--set-string " + k + ": not stored (the log above says why)";
  return {};
}

}  // namespace

int runApp(const CliOptions& o) {
  if (o.verbose) Log::setStderrLevel(LogLevel::Debug);
  EngineOptions eo;
  eo.headless = o.headless;
  eo.dataDir = o.dataDir;
  if (!o.printPrefs && !o.printGhosts) {
    AssetDirChoice assets = findAssetDir(o.assetDir, programDir(), o.assetFlag);
    if (assets.dir.empty()) {
      std::fprintf(stderr, "tarmac-run: %s\n", assets.error.c_str());
      return o.assetDir.empty() && !std::getenv("TARMAC_ASSET_DIR") ? 1 : 2;
    }
    eo.assetDir = assets.dir;
    eo.assets = assets.source;
  }
  Engine engine(eo);
  Os::setHeadless(o.headless);
  AudioSystem::reset();
  // Each scene brings its own sky and fog before its objects wake.
  engine.scenes().onSceneSettings.push_back(&RenderSettings::applySceneSettings);
  if (o.printPrefs || !o.setInts.empty() || !o.setStrings.empty()) {
    if (std::string why = openStoreFor(engine, o); !why.empty()) {
      std::fprintf(stderr, "tarmac-run: %s\n", why.c_str());
      return 1;
    }
  }
  if (o.printPrefs) {
    std::cout << formatPrefs(engine.prefs());
    return 0;
  }
  if (o.printGhosts) return runPrintGhosts(engine);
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
  // Right after the window's input pump, which reports the app's moments.
  engine.addSystem(std::make_unique<AppLife>(engine));
  engine.addSystem(std::make_unique<UiInputSystem>());
  engine.addSystem(std::make_unique<OpenerNotice>());
  installPhysics(engine);
  installAudio(engine, o.headless);
  if (!installAdServices(engine, o, &err)) {
    std::fprintf(stderr, "tarmac-run: %s\n", err.c_str());
    return 1;
  }
  // The screen's shape: a headless run lays the UI out for the window it
  // would have; either kind keeps clear of the insets a notch leaves.
  if (o.headless && o.window) UiScreen::setSize(Vec2(o.window->first, o.window->second));
  if (o.safeArea) UiScreen::setSafeInsets(Vec4((*o.safeArea)[0], (*o.safeArea)[1], (*o.safeArea)[2], (*o.safeArea)[3]));
  if (o.adShowcase) return runAdShowcase(engine, o);
  if (o.printAdConfig) return runPrintAdConfig(engine, o);

  if (o.checkLevels) return runCheckLevels(engine, o);
  if (o.checkLayout) return runCheckLayout(engine, o);
  if (o.demo) return runDemo(engine, o);
  int index = o.scene ? sceneIndexFromCli(engine, *o.scene) : 0;
  if (index < 0) return 2;
  FailedLoads failed;
  if (!engine.scenes().loadNow(index)) {
    std::fprintf(stderr, "tarmac-run: %s could not be loaded (the log above says why)\n", failed.last().c_str());
    return 1;
  }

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
    if (failed.count() > 0 && engine.scenes().activeBuildIndex() == 0) {
      // The start-up screen can never move on.
      std::fprintf(stderr, "tarmac-run: %s could not be loaded (the log above says why); stopping\n",
                   failed.last().c_str());
      return 1;
    }
  }
  if (failed.count() > 0) {
    std::fprintf(stderr, "tarmac-run: %d scene load(s) failed during the run, the last: %s\n", failed.count(),
                 failed.last().c_str());
    return 1;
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
