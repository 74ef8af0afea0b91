// Shared pieces of the fuzz targets: a headless engine over the real asset
// folder (so prefab names in an input resolve as they do in the game), and
// a private scratch directory per fuzzing process.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/image/image.h"

namespace tr::fuzz {

// The asset folder: $TARMAC_ASSET_DIR, else the source tree's (set by CMake).
inline std::string assetDir() {
  const char* env = std::getenv("TARMAC_ASSET_DIR");
  return env && *env ? env : TR_FUZZ_ASSET_DIR;
}

// A directory of this process's own, removed at exit; in memory (/dev/shm)
// where there is one, since the store's fsyncs would otherwise set the pace.
struct ScratchDir {
  std::string path;
  ScratchDir() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec) ? std::filesystem::path("/dev/shm")
                                                                                : std::filesystem::temp_directory_path();
    std::string pattern = (base / "tarmac-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};
inline const std::string& scratchDir() {
  static const ScratchDir dir;
  return dir.path;
}

// Warnings are the expected answer to odd input and would bury libFuzzer's
// own output (scripts/fuzz.sh also closes the target's stderr).
inline void quietLog() { Log::setStderrLevel(LogLevel::Error); }

inline EngineOptions engineOptions(const std::string& assets) {
  EngineOptions o;
  o.headless = true;
  o.inMemoryPrefs = true;
  o.assetDir = assets;
  return o;
}

// What every image decoder promises, for any input: a success gives a
// whole picture, a failure says why and leaves the output untouched.
inline void checkDecodeResult(bool ok, const Image& img, const std::string& err) {
  if (ok) {
    if (img.width <= 0 || img.height <= 0 || img.rgba.size() != size_t(img.width) * size_t(img.height) * 4)
      __builtin_trap();
  } else if (err.empty() || !img.rgba.empty()) {
    __builtin_trap();
  }
}

}  // namespace tr::fuzz
