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

}  // namespace tr::fuzz
