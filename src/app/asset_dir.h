// Where the game's assets are: --assets/--asset-dir, else $TARMAC_ASSET_DIR,
// else beside the program (DIR/assets, which the build tree links to the
// sources, then DIR/assets.zip), else the installed share folder
// (PREFIX/share/tarmac-run next to PREFIX/bin/tarmac-run). Each may be a
// folder or a zip archive (scripts/pack-assets.sh); it counts when it holds
// scenes/build.json.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/asset_source.h"

namespace tr {

struct AssetDirChoice {
  std::string dir;                             // empty when none was found
  std::shared_ptr<const AssetSource> source;   // the assets at `dir`, opened
  std::vector<std::string> looked;             // every place tried, in order
  std::string error;  // why an explicitly given folder or archive is unusable, or none was found
};

// `explicitDir` is the --assets/--asset-dir value (empty when not given),
// `flag` the flag's name for messages; `programDir` the directory of the
// running program (empty when unknown).
AssetDirChoice findAssetDir(const std::string& explicitDir, const std::string& programDir,
                            const std::string& flag = "--asset-dir");
// The running program's directory (SDL's base path), or empty.
std::string programDir();

}  // namespace tr
