// Fuzz target: a scene file, through the path SceneManager takes (read and
// parse, check the document, build every object, resolve references), then
// a copy of each root as the game makes when it instantiates, and teardown.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/core/scene_loader.h"

using namespace tr;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string file = fuzz::scratchDir() + "/Fuzz.json";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  Engine engine(fuzz::engineOptions(fuzz::assetDir()));
  nlohmann::json doc;
  std::string err;
  if (!SceneLoader::readJson(file, doc, err)) return 0;
  if (!doc.is_object() || !doc.contains("objects")) return 0;
  std::vector<std::string> errors;
  if (!SceneLoader::checkSceneDocument(doc, file, errors)) return 0;
  std::vector<GameObject*> roots;
  if (!SceneLoader::build(doc["objects"], file, /*scene=*/1, roots, errors)) {
    if (errors.empty()) __builtin_trap();  // a rejected file always says why
    return 0;
  }
  for (GameObject* r : roots) copyObject(*r, {}, /*scene=*/2, /*dormant=*/true);
  return 0;
}
