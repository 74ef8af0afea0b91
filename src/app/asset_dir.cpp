#include "app/asset_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/os/sdl_library.h"

namespace tr {
namespace fs = std::filesystem;

namespace {
// The assets at `path` when it holds them; otherwise null with *why saying
// what is wrong (a damaged archive says so, naming the archive and entry).
std::shared_ptr<const AssetSource> assetsAt(const std::string& path, std::string* why) {
  std::error_code ec;
  const bool archive = fs::is_regular_file(path, ec);
  std::string openError;
  std::shared_ptr<const AssetSource> s = AssetSource::open(path, &openError);
  if (s && s->exists("scenes/build.json")) return s;
  if (archive && !s) {
    *why = "is not a usable asset archive: " + openError;
  } else {
    *why = archive ? "is not an asset archive (it has no scenes/build.json)"
                   : "is not an asset folder (it has no scenes/build.json)";
  }
  return nullptr;
}
}  // namespace

std::string programDir() {
#ifdef __linux__
  // What SDL_GetBasePath answers here, without loading SDL for a headless run.
  char path[4096];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n > 0) {
    std::string dir(path, size_t(n));
    if (const size_t slash = dir.rfind('/'); slash != std::string::npos) return dir.substr(0, slash + 1);
  }
#endif
  SdlLibrary sdl;
  if (!sdl.open()) return {};
  char* base = sdl->GetBasePath();
  if (!base) return {};
  std::string dir = base;
  sdl->free(base);
  return dir;
}

AssetDirChoice findAssetDir(const std::string& explicitDir, const std::string& progDir, const std::string& flag) {
  AssetDirChoice c;
  // Assets named by the player are used or refused, never silently replaced.
  auto named = [&](const std::string& dir, const std::string& how) {
    c.looked.push_back(dir);
    std::string why;
    if ((c.source = assetsAt(dir, &why))) {
      c.dir = dir;
    } else {
      c.error = how + " '" + dir + "' " + why;
    }
    return c;
  };
  if (!explicitDir.empty()) return named(explicitDir, flag);
  if (const char* env = std::getenv("TARMAC_ASSET_DIR"); env && *env) return named(env, "TARMAC_ASSET_DIR");
  if (!progDir.empty()) {
    const fs::path p(progDir);
    for (const fs::path& dir : {p / "assets", p / "assets.zip", p / ".." / "share" / "tarmac-run"}) {
      std::string d = dir.lexically_normal().string(), why;
      c.looked.push_back(d);
      if ((c.source = assetsAt(d, &why))) {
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
