// Where the game's asset folder is: --asset-dir, else $TARMAC_ASSET_DIR,
// else beside the program (DIR/assets, which the build tree links to the
// sources), else the installed share folder (PREFIX/share/tarmac-run next to
// PREFIX/bin/tarmac-run). A folder counts when it holds scenes/build.json.
#pragma once
#include <string>
#include <vector>

namespace tr {

struct AssetDirChoice {
  std::string dir;                  // empty when none was found
  std::vector<std::string> looked;  // every place tried, in order
  std::string error;                // why an explicitly given folder is unusable, or none was found
};

// `explicitDir` is --asset-dir (empty when not given); `programDir` the
// directory of the running program (empty when unknown).
AssetDirChoice findAssetDir(const std::string& explicitDir, const std::string& programDir);
// The running program's directory (SDL's base path), or empty.
std::string programDir();

}  // namespace tr
