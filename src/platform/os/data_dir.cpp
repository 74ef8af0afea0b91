#include "platform/os/data_dir.h"

#include <cstdlib>
#include <optional>

#include "platform/core/engine.h"
#include "platform/os/sdl_library.h"

namespace tr {
namespace {

std::string envVar(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr ? v : "";
}

// The engine's data directory once resolved (engine-local state).
struct EngineDataDir {
  std::optional<std::string> dir;
};

}  // namespace

std::string DataDir::resolve(const std::string& explicitDir) {
  if (!explicitDir.empty()) return explicitDir;
  if (std::string dir = envVar("TARMAC_DATA_DIR"); !dir.empty()) return dir;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] != '/') {
    // SDL would take it as given; XDG says to fall back to HOME's folder,
    // which is SDL's own answer when XDG_DATA_HOME is unset.
    std::string home = envVar("HOME");
    return home.empty() ? std::string() : home + "/.local/share/" + kAppName;
  }
  SdlLibrary sdl;  // only this answer needs SDL in a headless run
  if (!sdl.open()) return {};
  char* pref = sdl->GetPrefPath("", kAppName);
  if (pref == nullptr) return {};
  std::string dir = pref;
  sdl->free(pref);
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

const std::string& Engine::dataDir() {
  EngineDataDir& d = locals().get<EngineDataDir>();
  if (!d.dir) d.dir = options_.inMemoryPrefs ? std::string() : DataDir::resolve(options_.dataDir);
  return *d.dir;
}

}  // namespace tr
