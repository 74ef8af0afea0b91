// The data directory: the one folder everything the game writes goes in
// (the preference store, ghosts, cached remote settings, the shader
// program cache). Engine::dataDir() is the engine's answer, resolved once;
// every writer asks it and nothing else.
#pragma once
#include <string>

namespace tr {

class DataDir {
 public:
  // `explicitDir` (--data-dir) if not empty, else $TARMAC_DATA_DIR if not
  // empty, else SDL's preference path for the game (on Linux
  // $XDG_DATA_HOME/tarmac-run, else $HOME/.local/share/tarmac-run; on a
  // phone the app's own storage), without its trailing slash. SDL creates
  // that folder when asked, so it is asked only when no option names one.
  // A relative or empty XDG_DATA_HOME is ignored, as XDG asks (SDL would
  // put the folder under the working directory, or at /tarmac-run). Empty
  // when none of these can be found.
  static std::string resolve(const std::string& explicitDir);

  static constexpr const char* kAppName = "tarmac-run";
};

}  // namespace tr
