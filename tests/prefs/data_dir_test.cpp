// The data directory comes from one place: --data-dir (or TARMAC_DATA_DIR),
// else SDL's preference path; everything the game writes goes there and
// nowhere else.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "level/GhostShelf.h"
#include "platform/core/engine.h"
#include "platform/os/data_dir.h"
#include "platform/prefs/pref_store.h"
#include "support/run_binary.h"

namespace tr {
namespace {
namespace fs = std::filesystem;

// Sets or unsets one environment variable and restores it afterwards.
class EnvVar {
 public:
  // A nullopt value unsets the variable, while an empty string sets it to empty; the cases below
  // need both. The old value is copied into a string first, since the pointer from getenv may stop
  // being valid once setenv or unsetenv runs.
  EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  // An empty old_ means the variable was absent before, so it is unset again rather than left as
  // an empty string.
  ~EnvVar() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  // A copy would restore the same variable a second time, perhaps after something else had changed
  // it.
  EnvVar(const EnvVar&) = delete;
  EnvVar& operator=(const EnvVar&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the guard; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

// Every file and folder under `dir`, relative to it (empty when it is not there).
std::vector<std::string> contents(const fs::path& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  // The error_code overloads keep the walk from throwing. A missing folder sets ec at once and
  // gives an empty list; an error midway ends the walk with what was found so far.
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    out.push_back(fs::relative(it->path(), dir).string());
  return out;
}

class DataDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running side by side out of each other's folder. The
    // remove_all that follows clears what an earlier process with the same id may have left.
    root = fs::temp_directory_path() / ("tarmac-datadir-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
  }
  void TearDown() override { fs::remove_all(root); }
  std::string at(const std::string& rel) const { return (root / rel).string(); }
  fs::path root;
};

TEST_F(DataDirTest, AnOptionWinsElseThePreferencePath) {
  struct Case {
    const char* what;
    std::string option;
    std::optional<std::string> dataDir, xdg, home;  // nullopt = unset
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"--data-dir wins", "/explicit", at("env"), at("xdg"), at("home"), "/explicit"},
      {"a relative --data-dir is kept as given", "rel/dir", at("env"), at("xdg"), at("home"), "rel/dir"},
      {"TARMAC_DATA_DIR next", "", at("env"), at("xdg"), at("home"), at("env")},
      {"an empty TARMAC_DATA_DIR names nothing", "", "", at("xdg"), at("home"), at("xdg") + "/tarmac-run"},
      {"the preference path under XDG_DATA_HOME", "", std::nullopt, at("xdg"), at("home"), at("xdg") + "/tarmac-run"},
      {"XDG_DATA_HOME with a trailing slash", "", std::nullopt, at("xdg") + "/", at("home"), at("xdg") + "/tarmac-run"},
      {"a relative XDG_DATA_HOME is ignored", "", std::nullopt, "xdg", at("home"),
       at("home") + "/.local/share/tarmac-run"},
      {"an empty XDG_DATA_HOME is ignored", "", std::nullopt, "", at("home"), at("home") + "/.local/share/tarmac-run"},
      {"the preference path under HOME", "", std::nullopt, std::nullopt, at("home"),
       at("home") + "/.local/share/tarmac-run"},
      {"nothing set", "", std::nullopt, std::nullopt, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The guards last for one pass of the loop, so the variables are back to their former state
    // before the next case sets its own.
    EnvVar dataDir("TARMAC_DATA_DIR", c.dataDir);
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(DataDir::resolve(c.option), c.expected);
    // SDL makes its preference folder when asked for the path, so an untouched root shows that SDL
    // was not asked. An empty TARMAC_DATA_DIR counts as no option here, so that case is left out.
    if (!c.option.empty() || (c.dataDir && !c.dataDir->empty())) {
      EXPECT_EQ(contents(root), std::vector<std::string>{}) << "an option given, the preference path is not made";
    }
    // Each case needs an empty root, or a preference folder made by one case would fail the check
    // above in a later one.
    fs::remove_all(root);
    fs::create_directories(root);
  }
}

TEST_F(DataDirTest, EveryWriterOfAnEngineAsksTheEnginesOneFolder) {
  // Unset so that a value from the surrounding environment cannot replace the preference path in
  // the block that gives no option.
  EnvVar dataDir("TARMAC_DATA_DIR", std::nullopt);
  EnvVar xdg("XDG_DATA_HOME", at("xdg"));
  EnvVar home("HOME", at("home"));
  {
    EngineOptions o;
    o.dataDir = at("data");
    o.assetDir = TR_ASSET_DIR;
    Engine e(o);
    EXPECT_EQ(e.dataDir(), at("data"));
    EXPECT_EQ(e.prefs().path(), at("data") + "/prefs.db");
    EXPECT_EQ(GhostShelf::forCurrentEngine().dir(), at("data") + "/ghosts");
  }
  {
    EngineOptions o;
    o.assetDir = TR_ASSET_DIR;
    Engine e(o);
    EXPECT_EQ(e.dataDir(), at("xdg") + "/tarmac-run") << "no option: SDL's preference path";
    EXPECT_EQ(e.prefs().path(), at("xdg") + "/tarmac-run/prefs.db");
  }
  {
    EngineOptions o;
    o.dataDir = at("data");
    // Both a folder and inMemoryPrefs are given: the in-memory choice must win, leaving the engine
    // and the ghost shelf with an empty directory.
    o.inMemoryPrefs = true;
    o.assetDir = TR_ASSET_DIR;
    Engine e(o);
    EXPECT_EQ(e.dataDir(), "") << "an engine that writes nothing has no data directory";
    EXPECT_EQ(GhostShelf::forCurrentEngine().dir(), "");
  }
  // XDG_DATA_HOME is set throughout, so HOME should never be the fallback. The list is also empty
  // when the folder was never made.
  EXPECT_EQ(contents(root / "home"), std::vector<std::string>{});
}

TEST_F(DataDirTest, ARunWithDataDirWritesNothingElsewhere) {
  // A played level: preferences, the remote settings' cache, ghosts.
  int rc = 0;
  // HOME and XDG_DATA_HOME point inside root, so a stray write through either lands where the
  // checks below look.
  const std::string env = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy TARMAC_DATA_DIR= HOME=" + at("home") +
                          " XDG_DATA_HOME=" + at("xdg");
  std::string out = test::runTarmac(env, "--headless --frames 300 --scene Level --autoplay --data-dir " + at("data"), rc);
  ASSERT_EQ(rc, 0) << out;
  EXPECT_EQ(contents(root / "home"), std::vector<std::string>{});
  EXPECT_EQ(contents(root / "xdg"), std::vector<std::string>{});
  EXPECT_TRUE(fs::is_regular_file(root / "data" / "prefs.db")) << out;
  // The slash in the prefix matters: "data/prefs.db" passes, but a sibling such as "data2" does
  // not.
  for (const std::string& f : contents(root))
    EXPECT_TRUE(f == "data" || f.starts_with("data/")) << f << " written outside the data directory";
}

}  // namespace
}  // namespace tr
