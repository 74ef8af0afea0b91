/*
 * Checks the command line at two levels: parse() hands argument lists to parseCli inside this
 * process, while run() starts the built program and judges its exit code and output. The program
 * tests carry state from one run to the next only through a data directory named after the process
 * id, so the run that writes prefs or ghosts has to come before the one that prints them. Each of
 * them clears that directory before it starts and after it ends.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "app/cli.h"
#include "support/run_binary.h"

namespace tr {
namespace {

// args is a copy that lives until parseCli returns, which keeps the pointers in argv valid and
// writable. argv has no closing null pointer, so the count is what ends it.
bool parse(std::vector<std::string> args, CliOptions& o, std::string& err) {
  std::vector<char*> argv{const_cast<char*>("tarmac-run")};
  for (auto& a : args) argv.push_back(a.data());
  return parseCli(int(argv.size()), argv.data(), o, err);
}

TEST(Cli, GoodFlags) {
  CliOptions o;
  std::string err;
  ASSERT_TRUE(parse({"--headless", "--data-dir", "/tmp/x", "--scene", "garage", "--frames", "10", "--set-int",
                     "Coins=-5", "--set-string", "Control=Tilt=x", "--autoplay"},
                    o, err))
      << err;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.dataDir, "/tmp/x");
  EXPECT_EQ(*o.scene, "garage");
  EXPECT_EQ(*o.frames, 10);
  // Each pair is split at its first '=': "Control=Tilt=x" keeps "Tilt=x" as the value.
  EXPECT_EQ(o.setInts[0], (std::pair<std::string, int>{"Coins", -5}));
  EXPECT_EQ(o.setStrings[0].second, "Tilt=x");
}

TEST(Cli, BadFlagsGiveOneLineErrors) {
  // 99999999999 is a number but does not fit an int, and "=3" has a value but no key.
  const std::vector<std::vector<std::string>> bad = {
      {"--bogus"}, {"--frames"}, {"--frames", "-1"}, {"--frames", "ten"}, {"--set-int", "X=abc"},
      {"--set-int", "X=99999999999"}, {"--set-int", "=3"}, {"--set-string", "novalue"}, {"--check-levels", "0"},
      {"--data-dir", ""}, {"--asset-dir", ""}, {"--asset-dir"}};
  for (auto& args : bad) {
    CliOptions o;
    std::string err;
    EXPECT_FALSE(parse(args, o, err)) << args[0];
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(err.find('\n'), std::string::npos);
  }
}

std::string run(const std::string& args, int& rc) { return test::runTarmac("", args, rc); }

TEST(CliBinary, SetThenPrintPrefsSortedAndExitCodes) {
  auto dir = std::filesystem::temp_directory_path() / ("tarmac-cli-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  int rc;
  std::string d = " --data-dir " + dir.string();
  run("--headless --frames 1 --set-int Level=3 --set-string SoundValue1=false" + d, rc);
  EXPECT_EQ(rc, 0);
  std::string out = run("--print-prefs" + d, rc);
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(out, "Level\tint\t3\nSoundValue1\tstring\tfalse\n");
  run("--frames x", rc);
  EXPECT_EQ(rc, 2);
  run("--help", rc);
  EXPECT_EQ(rc, 0);
  std::filesystem::remove_all(dir);
}

// The check the kill soak runs after each kill: every kept ghost, whole or
// not, and exit 1 when one is not.
TEST(CliBinary, PrintGhostsSaysWhichGhostFilesAreWhole) {
  auto dir = std::filesystem::temp_directory_path() / ("tarmac-cli-ghosts-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  int rc;
  std::string d = " --data-dir " + dir.string();
  run("--headless --check-levels 2:1-1" + d, rc);
  ASSERT_EQ(rc, 0);
  std::string out = run("--print-ghosts" + d, rc);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_EQ(out.rfind("2-1.ghost\tok\tmode 2 level 1, ", 0), 0u) << out;
  std::filesystem::copy_file(dir / "ghosts" / "2-1.ghost", dir / "ghosts" / "2-2.ghost");
  // The copy was whole until this cut, so the shortened length alone makes it bad.
  std::filesystem::resize_file(dir / "ghosts" / "2-2.ghost", 100);
  out = run("--print-ghosts" + d, rc);
  EXPECT_EQ(rc, 1);
  EXPECT_NE(out.find("2-2.ghost\tbad\tchecksum does not match"), std::string::npos) << out;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tr
