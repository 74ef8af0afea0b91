// The program as a player or modder starts it: where it finds its assets,
// what a bad --scene says, and broken assets that used to abort or leave it
// on the loading screen for ever. Each runs the real tarmac-run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/run_binary.h"

namespace tr {
namespace {
namespace fs = std::filesystem;

// A scratch folder beside the test build (hard links need the same
// filesystem as the program).
class StartupFaults : public ::testing::Test {
 protected:
  // The folder name joins the process id and the test name, so tests running at the same time in
  // separate processes do not share files. Removing it first clears what an earlier process with
  // the same id may have left.
  void SetUp() override {
    dir = fs::path(TR_RUN_BINARY).parent_path() /
          ("startup-faults-" + std::to_string(getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
  }
  void TearDown() override { fs::remove_all(dir); }

  // A modder's copy of the assets.
  fs::path copyAssets() {
    // Needs the folder SetUp made, and can run once per test: a second copy would meet existing
    // files, which fs::copy reports as an error without an overwrite option.
    fs::copy(TR_ASSET_DIR, dir / "assets", fs::copy_options::recursive);
    return dir / "assets";
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // program is started.
  static void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::trunc) << text; }
  // Returns what the program printed and puts its exit code in rc. Every run gets the test's own
  // data folder. An empty program means the built one; otherwise the command line is put together
  // here so that a copy at another path can be started.
  std::string run(const std::string& args, int& rc, const std::string& env = "", const std::string& program = "") {
    std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + env;
    if (program.empty()) return test::runTarmac(cmd, args + " --data-dir " + (dir / "data").string(), rc);
    // another copy of the program
    std::string line = cmd + " " + program + " " + args + " --data-dir " + (dir / "data").string() + " 2>&1";
    // popen hands the line to a shell, which is what makes the leading variable assignments and
    // the 2>&1 work.
    FILE* p = popen(line.c_str(), "r");
    std::string out;
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    int st = p ? pclose(p) : -1;
    // A pipe that failed to open, a failed pclose and a death by signal all become -1, which no
    // test here accepts as an exit code.
    rc = st != -1 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
  }
  fs::path dir;
};

TEST_F(StartupFaults, ASceneIndexPastTheBuildListIsRefusedNotTruncated) {
  // 4294967297 is 2^32 + 1, so cut to 32 bits it would become 1, an index that runs (see the last
  // lines of this test). The 23-digit number does not fit 64 bits either.
  for (const char* bad : {"4294967297", "-1", "5", "99999999999999999999999"}) {
    int rc = 0;
    std::string out = run(std::string("--headless --frames 1 --scene ") + bad, rc);
    EXPECT_EQ(rc, 2) << bad << ": " << out;
    // The message has to repeat the number as typed; a truncated or clamped value would show here.
    EXPECT_NE(out.find(std::string("no scene at build index ") + bad), std::string::npos) << out;
  }
  int rc = 0;
  run("--headless --frames 1 --scene 1", rc);
  EXPECT_EQ(rc, 0);
}

TEST_F(StartupFaults, AnOutOfRangeNumberInAnAssetIsAMessageAndAnExitCodeNotAnAbort) {
  fs::path assets = copyAssets();
  std::string text;
  {
    // The inner block closes the input before the same file is rewritten below.
    std::ifstream in(assets / "scenes" / "Startup.json");
    text.assign(std::istreambuf_iterator<char>(in), {});
  }
  const std::string camera = "\"name\": \"Main Camera\",";
  size_t at = text.find(camera);
  // The search is on plain text, so a scene file spaced differently would not match; stopping here
  // keeps insert from being called with npos.
  ASSERT_NE(at, std::string::npos);
  // Goes right after the comma that ends the name, so the file stays well-formed JSON and only the
  // value is at fault. A double ends near 1.8e308, so 1e400 overflows; it is the second element,
  // hence position[1] in the message.
  text.insert(at + camera.size(), " \"position\": [0, 1e400, 0],");
  write(assets / "scenes" / "Startup.json", text);
  int rc = 0;
  std::string out = run("--headless --frames 5 --asset-dir " + assets.string(), rc);
  EXPECT_EQ(rc, 1) << out;  // not 134 (abort)
  EXPECT_NE(out.find("Startup.json', object 'Main Camera', field 'position[1]'"), std::string::npos) << out;
  EXPECT_NE(out.find("number overflow parsing '1e400'"), std::string::npos) << out;
}

TEST_F(StartupFaults, ABrokenHomeSceneStopsTheRunWithAnErrorInsteadOfLoadingForEver) {
  fs::path assets = copyAssets();
  write(assets / "scenes" / "MainMenu.json", R"({"objects": [{"name": "Canvas", "components": [{"type": "Nope"}]}]})");
  int rc = 0;
  // Startup.json is left intact, so the fault is met only when MainMenu is loaded later in the
  // run. The exit code 1 tells a reported failure from a run that just used up its 600 frames.
  std::string out = run("--headless --frames 600 --asset-dir " + assets.string(), rc);
  EXPECT_EQ(rc, 1) << out;
  EXPECT_NE(out.find("unknown component type 'Nope'"), std::string::npos) << out;
  EXPECT_NE(out.find("scene 'MainMenu' could not be loaded"), std::string::npos) << out;
}

TEST_F(StartupFaults, AssetDirFlagAndVariableChooseTheAssetsAndAreNeverSilentlyReplaced) {
  fs::path assets = copyAssets();
  write(assets / "scenes" / "Startup.json", R"({"objects": [{"name": 5}]})");  // proves which copy is read
  int rc = 0;
  std::string out = run("--headless --frames 1 --asset-dir " + assets.string(), rc);
  EXPECT_EQ(rc, 1) << out;
  EXPECT_NE(out.find(assets.string() + "/scenes/Startup.json"), std::string::npos) << out;
  out = run("--headless --frames 1", rc, "TARMAC_ASSET_DIR=" + assets.string());
  EXPECT_EQ(rc, 1) << out;
  EXPECT_NE(out.find(assets.string() + "/scenes/Startup.json"), std::string::npos) << out;
  // The variable still names the copy with the broken scene, so exit code 0 is possible only if
  // the flag's folder was read.
  out = run("--headless --frames 1 --asset-dir " + std::string(TR_ASSET_DIR), rc, "TARMAC_ASSET_DIR=" + assets.string());
  EXPECT_EQ(rc, 0) << "the flag wins over the variable: " << out;

  // Exit code 2 is for a setting that is refused, as with a bad --scene; the 1 above came from a
  // folder that was accepted but held a broken scene.
  out = run("--headless --frames 1 --asset-dir " + (dir / "nowhere").string(), rc);
  EXPECT_EQ(rc, 2) << out;
  EXPECT_NE(out.find("--asset-dir '" + (dir / "nowhere").string() + "' is not an asset folder"), std::string::npos) << out;
  out = run("--headless --frames 1", rc, "TARMAC_ASSET_DIR=" + (dir / "nowhere").string());
  EXPECT_EQ(rc, 2) << out;
  EXPECT_NE(out.find("TARMAC_ASSET_DIR '"), std::string::npos) << out;
}

TEST_F(StartupFaults, AMovedOrInstalledProgramFindsTheAssetsBesideIt) {
  // moved: DIR/tarmac-run with DIR/assets
  fs::create_directories(dir / "moved");
  // A hard link is the program itself under a second path. A symbolic link could be resolved back
  // to the build folder and hide a failed search.
  fs::create_hard_link(TR_RUN_BINARY, dir / "moved" / "tarmac-run");
  int rc = 0;
  std::string out = run("--headless --frames 1", rc, "", (dir / "moved" / "tarmac-run").string());
  EXPECT_EQ(rc, 1) << out;
  EXPECT_NE(out.find("no asset folder found"), std::string::npos) << out;
  EXPECT_NE(out.find("--asset-dir DIR or TARMAC_ASSET_DIR"), std::string::npos) << out;
  // The link is the only thing that changed since the failing run, so success now shows that the
  // folder beside the program was found.
  fs::create_directory_symlink(TR_ASSET_DIR, dir / "moved" / "assets");
  run("--headless --frames 1", rc, "", (dir / "moved" / "tarmac-run").string());
  EXPECT_EQ(rc, 0);
  // installed: PREFIX/bin/tarmac-run with PREFIX/share/tarmac-run
  fs::create_directories(dir / "prefix" / "bin");
  // Making the link below does not create missing parent folders, so share has to exist first.
  fs::create_directories(dir / "prefix" / "share");
  fs::create_hard_link(TR_RUN_BINARY, dir / "prefix" / "bin" / "tarmac-run");
  fs::create_directory_symlink(TR_ASSET_DIR, dir / "prefix" / "share" / "tarmac-run");
  out = run("--headless --frames 1", rc, "", (dir / "prefix" / "bin" / "tarmac-run").string());
  EXPECT_EQ(rc, 0) << out;
}

}  // namespace
}  // namespace tr
