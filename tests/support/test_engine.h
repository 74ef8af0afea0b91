// A headless engine over a temporary asset folder, for tests: write scene
// and prefab files, set the build list, step whole frames.
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace tr::test {

class TestEngine {
 public:
  // With an assetDir given, the engine runs over that folder and dir_ stays empty, which tells the
  // destructor there is nothing to delete.
  explicit TestEngine(std::string assetDir = {}) {
    if (assetDir.empty()) {
      // The process id keeps test processes running side by side apart, and the counter does the
      // same for several engines within one process.
      dir_ = std::filesystem::temp_directory_path() /
             ("tarmac-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
      std::filesystem::create_directories(dir_ / "scenes");
      std::filesystem::create_directories(dir_ / "prefabs");
      assetDir = dir_.string();
    }
    EngineOptions o;
    o.headless = true;
    o.inMemoryPrefs = true;
    o.assetDir = assetDir;
    engine = std::make_unique<Engine>(o);
    Input::reset();  // no key or finger held over from an earlier test
  }
  ~TestEngine() {
    // The engine goes first, while the folder it was opened on still exists.
    engine.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }

  // The write helpers are for the temporary folder: with an empty dir_ their paths would be
  // relative to the working directory.
  void writeScene(const std::string& name, const nlohmann::json& doc) { write(dir_ / "scenes" / (name + ".json"), doc.dump(2)); }
  void writePrefab(const std::string& name, const nlohmann::json& doc) { write(dir_ / "prefabs" / (name + ".json"), doc.dump(2)); }
  void writeRaw(const std::string& rel, const std::string& text) { write(dir_ / rel, text); }
  void setScenes(std::vector<std::string> names) { engine->scenes().setBuildList(std::move(names)); }

  void frames(int n) { engine->runFrames(n); }
  World& world() { return engine->world(); }
  std::filesystem::path dir() const { return dir_; }

  std::unique_ptr<Engine> engine;

 private:
  static int& counter() {
    static int c = 0;
    return c;
  }
  static void write(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    // The stream is a temporary, so the file is flushed and closed before this returns.
    std::ofstream(p) << text;
  }
  std::filesystem::path dir_;
};

}  // namespace tr::test
