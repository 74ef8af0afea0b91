// The engine's preference store: engine-local state of the preferences
// service, opened the first time the engine's code asks for it.
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/engine_local.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"

namespace tr {

namespace {
struct EnginePrefs {
  std::unique_ptr<PrefStore> store;
};
}  // namespace

PrefStore& Engine::prefs() {
  EnginePrefs& p = locals().get<EnginePrefs>();
  if (!p.store) {
    p.store = std::make_unique<PrefStore>();
    if (!options_.inMemoryPrefs) {
      std::string err;
      if (!p.store->open(dataDir(), &err))
        Log::error("Engine", "preference store unavailable, progress will not be kept: " + err);
    }
  }
  return *p.store;
}

}  // namespace tr
