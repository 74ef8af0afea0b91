// The game's real assets packed as a phone's package holds them
// (scripts/pack-assets.sh, at test time): an engine started from the
// archive loads the menu and a level exactly as one started from the
// folder, and the program runs from it and refuses a broken one clearly.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "level/GameManager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "state/pref_keys.h"
#include "support/run_binary.h"

namespace tr::test {
namespace {
namespace fs = std::filesystem;

// The archive is packed once for the whole suite and shared by its tests, which only read it or
// copy it. The shared state sits in function-local statics, reached by reference so the set-up can
// assign to it.
class PackedAssets : public ::testing::Test {
 protected:
  // A failed pack is recorded here, not asserted; SetUp then fails each test with the script's own
  // output as the reason.
  static void SetUpTestSuite() {
    dir() = fs::temp_directory_path() / ("tarmac-packed-" + std::to_string(::getpid()));
    fs::remove_all(dir());
    fs::create_directories(dir());
    // The script the README gives players and builds, on the real folder.
    const std::string cmd = std::string(TR_PACK_SCRIPT) + " " + archive().string() + " " + TR_ASSET_DIR + " 2>&1";
    // The command's 2>&1 brings the script's errors into this pipe as well. It is read to its end
    // before pclose, or a script with much to say could be cut off in mid-write.
    FILE* p = popen(cmd.c_str(), "r");
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) packOutput() += buf;
    const int st = p ? pclose(p) : -1;
    // The exit code means something only if the script ended by itself, so WIFEXITED is asked
    // before WEXITSTATUS. A failed popen or pclose gives -1 and counts as not packed.
    packed() = st != -1 && WIFEXITED(st) && WEXITSTATUS(st) == 0;
  }
  static void TearDownTestSuite() { fs::remove_all(dir()); }
  void SetUp() override { ASSERT_TRUE(packed()) << packOutput(); }

  static fs::path& dir() {
    static fs::path d;
    return d;
  }
  static fs::path archive() { return dir() / "assets.zip"; }
  static bool& packed() {
    static bool b = false;
    return b;
  }
  static std::string& packOutput() {
    static std::string s;
    return s;
  }

  // What a scene holds: every object's path and active state, with its
  // material and texture names, in order; and what the engine logged.
  struct Snapshot {
    std::vector<std::string> objects;
    std::vector<std::string> log;
  };
  // Runs one engine on the given assets and returns plain strings, so the result outlives the
  // engine. The capture is declared before the engine and so also outlives it. In-memory prefs
  // keep one run's settings out of the next. If the build list fails to load, the error becomes
  // the only log entry and the object list stays empty.
  static Snapshot snapshot(const std::string& assets, const std::function<void(Engine&)>& load) {
    LogCapture capture;
    EngineOptions o;
    o.assetDir = assets;
    o.inMemoryPrefs = true;
    Engine e(o);
    Snapshot s;
    std::string err;
    if (!e.scenes().loadBuildList(&err)) {
      s.log.push_back(err);
      return s;
    }
    load(e);
    // Parents come before their children, in child order: a root A with a switched-off child B
    // gives "/A", then "/A/B (inactive)". The mark shows an object's own flag, so a child of B is
    // not marked unless it is off itself. It is a std::function because the lambda calls itself.
    std::function<void(const GameObject&, const std::string&)> walk = [&](const GameObject& g, const std::string& at) {
      std::string path = at + "/" + g.name();
      std::string line = path + (g.activeSelf() ? "" : " (inactive)");
      if (auto* m = const_cast<GameObject&>(g).getComponent<MeshRenderer>())
        for (const auto& mat : m->materials)
          if (mat) line += " mat:" + mat->name + (mat->texture ? " tex:" + mat->texture->name : std::string());
      s.objects.push_back(line);
      for (const ObjectRef& c : g.children())
        if (c) walk(*c, path);
    };
    for (GameObject* r : e.world().roots(e.scenes().activeScene())) walk(*r, "");
    for (const LogLine& l : capture.lines())
      if (l.level >= LogLevel::Warning) s.log.push_back(l.context + ": " + l.message);
    return s;
  }
};

TEST_F(PackedAssets, TheMenuAndALevelLoadFromTheArchiveAsFromTheFolder) {
  // An ASSERT inside these lambdas leaves only the lambda. The test is marked as failed, but
  // snapshot still goes on to walk the scene.
  auto menu = [](Engine& e) {
    ASSERT_TRUE(e.scenes().loadNow(e.scenes().buildIndexOf("MainMenu")));
    e.runFrames(3);
  };
  auto level = [](Engine& e) {
    // Mode and level are set before the scene loads, so they are in place for whatever reads them
    // during the load.
    Prefs::setInt(keys::Mode, 0);
    Prefs::setInt(keys::Level, 1);
    ASSERT_TRUE(e.scenes().loadNow(e.scenes().buildIndexOf("Level")));
    e.runFrames(3);
    ASSERT_TRUE(GameManager::Instance);
  };
  for (auto& [what, load] : {std::pair{"the menu", std::function<void(Engine&)>(menu)}, {"mode 0 level 1", level}}) {
    SCOPED_TRACE(what);
    Snapshot folder = snapshot(TR_ASSET_DIR, load);
    Snapshot packed = snapshot(archive().string(), load);
    // Both logs must be empty, not just equal, or a warning common to both runs would pass unseen.
    // The floor of 50 objects below does the same for the lists, as two empty ones would compare
    // equal.
    EXPECT_EQ(folder.log, std::vector<std::string>{}) << "the folder run is clean";
    EXPECT_EQ(packed.log, std::vector<std::string>{}) << "the archive run is as clean";
    EXPECT_GT(packed.objects.size(), 50u);
    EXPECT_EQ(packed.objects, folder.objects);
  }
}

TEST_F(PackedAssets, TheProgramRunsFromTheArchiveAndRefusesABrokenOne) {
  const std::string env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";
  const std::string data = " --data-dir " + (dir() / "data").string();
  int rc = 0;
  std::string out = runTarmac(env, "--headless --frames 120 --assets " + archive().string() + data, rc);
  EXPECT_EQ(rc, 0) << out;
  // The archive is now named by the environment variable and no flag, so both ways of choosing the
  // assets are covered.
  out = runTarmac(env + " TARMAC_ASSET_DIR=" + archive().string(), "--headless --frames 30" + data, rc);
  EXPECT_EQ(rc, 0) << out;

  // Cut short, as an interrupted copy leaves it.
  const fs::path cut = dir() / "cut.zip";
  fs::copy_file(archive(), cut, fs::copy_options::overwrite_existing);
  // A zip keeps its directory of entries at the end, so cutting off the second half removes it,
  // though the start of the file still looks like an archive.
  fs::resize_file(cut, fs::file_size(cut) / 2);
  out = runTarmac(env, "--headless --frames 1 --assets " + cut.string() + data, rc);
  EXPECT_EQ(rc, 2) << out;
  EXPECT_NE(out.find("--assets '" + cut.string() + "' is not a usable asset archive: '" + cut.string() +
                     "' is not a zip archive"),
            std::string::npos)
      << out;
  // An archive without the game's assets in it.
  const fs::path other = dir() / "other.zip";
  std::string pack = std::string(TR_PACK_SCRIPT) + " " + other.string() + " " + TR_ASSET_DIR + "/scenes >/dev/null 2>&1";
  EXPECT_NE(std::system(pack.c_str()), 0) << "the script refuses a folder that is not the assets";
  std::ofstream(dir() / "notes.txt") << "not an archive";
  // The same refusal and exit code 2 are expected when the file comes through --asset-dir, here
  // with plain text that was never an archive.
  out = runTarmac(env, "--headless --frames 1 --asset-dir " + (dir() / "notes.txt").string() + data, rc);
  EXPECT_EQ(rc, 2) << out;
  EXPECT_NE(out.find("is not a zip archive"), std::string::npos) << out;
}

}  // namespace
}  // namespace tr::test
