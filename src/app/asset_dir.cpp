#include "app/asset_dir.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tr {
namespace fs = std::filesystem;

namespace {
bool holdsAssets(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "scenes" / "build.json", ec);
}
}  // namespace

std::string programDir() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::string dir = base;
  SDL_free(base);
  return dir;
}

AssetDirChoice findAssetDir(const std::string& explicitDir, const std::string& progDir) {
  AssetDirChoice c;
  // A folder named by the player is used or refused, never silently replaced.
  auto named = [&](const std::string& dir, const char* how) {
    c.looked.push_back(dir);
    if (holdsAssets(dir)) {
      c.dir = dir;
    } else {
      c.error = std::string(how) + " '" + dir + "' is not an asset folder (it has no scenes/build.json)";
    }
    return c;
  };
  if (!explicitDir.empty()) return named(explicitDir, "--asset-dir");
  if (const char* env = std::getenv("TARMAC_ASSET_DIR"); env && *env) return named(env, "TARMAC_ASSET_DIR");
  if (!progDir.empty()) {
    const fs::path p(progDir);
    for (const fs::path& dir : {p / "assets", p / ".." / "share" / "tarmac-run"}) {
      std::string d = dir.lexically_normal().string();
      c.looked.push_back(d);
      if (holdsAssets(d)) {
        c.dir = d;
        return c;
      }
    }
  }
  std::string where;
  for (auto& l : c.looked) where += (where.empty() ? "" : ", ") + l;
  c.error = "no asset folder found (looked in " + (where.empty() ? std::string("nothing: the program's folder is unknown") : where) +
            "); give one with --asset-dir DIR or TARMAC_ASSET_DIR";
  return c;
}

}  // namespace tr
