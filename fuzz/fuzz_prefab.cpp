// Fuzz target: a prefab file, read by name through the prefab library as
// the game reads it (nested prefab names resolve against the real prefabs),
// read a second time (a broken one must answer from its first report), and
// copied into a scene.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/core/prefab_library.h"
#include "platform/core/scene_loader.h"

using namespace tr;
namespace fs = std::filesystem;

namespace {
// A copy of the asset folder whose prefabs/ gains the input as Fuzz.json.
const std::string& fuzzAssets() {
  static const std::string dir = [] {
    std::string d = fuzz::scratchDir() + "/assets";
    fs::copy(fuzz::assetDir(), d, fs::copy_options::recursive);
    return d;
  }();
  return dir;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  fuzzAssets();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = fuzzAssets() + "/prefabs/Fuzz.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  Engine engine(fuzz::engineOptions(fuzzAssets()));
  std::string first, second;
  GameObject* tpl = engine.prefabs().get("Fuzz", &first);
  GameObject* again = engine.prefabs().get("Fuzz", &second);
  if (tpl != again) __builtin_trap();
  if (!tpl) {
    if (first.empty() || first != second) __builtin_trap();  // said once, and the same each time
    return 0;
  }
  copyObject(*tpl, {}, /*scene=*/1);
  return 0;
}
