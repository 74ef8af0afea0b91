// Test support for the props content: an engine over a temporary asset
// folder that holds copies of the game's materials, skies and props
// prefabs, so tests can add scenes of their own around the real content.
#pragma once
#include <filesystem>

#include "support/test_engine.h"

namespace tr::test {

class PropsAssets {
 public:
  PropsAssets() {
    namespace fs = std::filesystem;
    const fs::path real(TR_ASSET_DIR);
    fs::copy(real / "materials", t.dir() / "materials", fs::copy_options::recursive);
    fs::copy(real / "prefabs" / "props", t.dir() / "prefabs" / "props", fs::copy_options::recursive);
    fs::copy_file(real / "skies.json", t.dir() / "skies.json");
  }
  TestEngine t;
};

}  // namespace tr::test
