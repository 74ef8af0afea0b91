// The program run against hostile files and flags, as a player's shell or
// a broken set-up would run it: each ends at once with one clear line and
// an exit code that says what happened, and no secret reaches the log.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "prefs/pref_test_util.h"
#include "support/run_binary.h"

namespace tr {
namespace {
namespace fs = std::filesystem;
using testing::TempDir;

// Bounded by `timeout`, so a run that blocks fails the test (124) instead of hanging it.
std::string run(const std::string& args, int& rc) {
  // The variables have to stand before `timeout`, since the shell takes assignments only in front
  // of the command; `timeout` passes them on to the program. The two drivers let SDL start without
  // a display or a sound device.
  return test::runTarmac("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy timeout 120", args, rc);
}

// Counts newline characters, so a last line without one is not counted.
size_t lines(const std::string& out) { return size_t(std::count(out.begin(), out.end(), '\n')); }

// Opening a FIFO to read normally blocks until someone opens it to write, and /dev/zero never
// reaches an end, so a plain read of either would never finish. No writer is ever opened here.
TEST(HostileRuns, AFifoOrDeviceWhereTheGameReadsAFileEndsTheWaitAtOnce) {
  TempDir dir;
  const std::string fifo = dir.file("fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const std::string data = " --data-dir " + dir.file("data");
  // setUp "cache" puts a FIFO at remote_settings.json in the data folder; the other cases name the
  // bad file in a flag. The expected codes differ: bad remote settings, cached or named, still end
  // with 0, while an unreadable --ad-sim file ends with 1.
  struct Case {
    std::string args, setUp;
    int rc;
    std::string says;
  } cases[] = {
      {"--headless --frames 20", "cache", 0, "remote_settings.json' is not a regular file"},
      // --print-ad-config waits for the fetch (a worker) to report
      {"--print-ad-config --remote-settings " + fifo, "", 0, "'" + fifo + "' is not a regular file"},
      {"--headless --frames 20 --ad-sim " + fifo, "", 1, "'" + fifo + "' is not a regular file"},
      {"--headless --frames 20 --ad-sim /dev/zero", "", 1, "'/dev/zero' is not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // The folder is made afresh for each case and removed at the end of the loop, so the FIFO of
    // the first case cannot change the result of the later ones.
    fs::create_directories(dir.file("data"));
    if (c.setUp == "cache") {
      ASSERT_EQ(mkfifo(dir.file("data/remote_settings.json").c_str(), 0644), 0);
    }
    int rc = -1;
    std::string out = run(c.args + data, rc);
    EXPECT_EQ(rc, c.rc) << out;  // 124: blocked until the timeout
    EXPECT_NE(out.find(c.says), std::string::npos) << out;
    fs::remove_all(dir.file("data"));
  }
}

TEST(HostileRuns, ALinkAtTheStoresPathIsMovedAsideNotFollowed) {
  TempDir dir, elsewhere;
  fs::create_directories(dir.file("data"));
  const std::string target = elsewhere.file("outside.db");
  // The target does not exist, so the link dangles. Opening the store through it with leave to
  // create would make outside.db in the other folder, which the exists check below would catch.
  fs::create_symlink(target, dir.file("data/prefs.db"));
  int rc = -1;
  std::string out = run("--headless --frames 1 --set-int Coins=3 --data-dir " + dir.file("data"), rc);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_NE(out.find("prefs.db is a symbolic link (to " + target + "); moved the link to"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(target)) << "nothing was created where the link pointed";
  // symlink_status looks at the entry itself. Plain status would follow a link and could take its
  // target for a regular store.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.file("data/prefs.db"))));
  out = run("--print-prefs --data-dir " + dir.file("data"), rc);
  // The value set in the first run is read back by a second one, so the new store in the link's
  // place was really written and kept.
  EXPECT_EQ(out, "Coins\tint\t3\n");
  bool keptLink = false;
  for (auto& e : fs::directory_iterator(dir.file("data")))
    keptLink |= fs::is_symlink(e.symlink_status()) && e.path().filename().string().starts_with("prefs.db.corrupt-");
  EXPECT_TRUE(keptLink) << "the link itself is kept, moved aside";
}

// The address carries a user, a password, a query and a fragment, each with its own marker word.
// Scheme, host, port and path must stay in the output, so dropping the address altogether would
// fail as well. Exit code 0 is expected for every scheme, whatever comes of the fetch.
TEST(HostileRuns, NoAddressReachesTheLogWithItsCredentialsOrQuery) {
  TempDir dir;
  for (std::string scheme : {"ftp", "http", "gopher", "file"}) {
    SCOPED_TRACE(scheme);
    const std::string address = scheme + "://uzer7:s3cr3tpw@127.0.0.1:1/x?key=SECRETQ#fragm3nt";
    int rc = -1;
    // --print-ad-config waits for the fetch to report, so its line is there.
    std::string out = run("--print-ad-config --remote-settings '" + address + "' --data-dir " + dir.file("data"), rc);
    EXPECT_EQ(rc, 0) << out;
    EXPECT_NE(out.find(scheme + "://127.0.0.1:1/x"), std::string::npos) << "the address is named\n" << out;
    for (const char* secret : {"uzer7", "s3cr3tpw", "SECRETQ", "fragm3nt"})
      EXPECT_EQ(out.find(secret), std::string::npos) << secret << "\n" << out;
  }
}

TEST(HostileRuns, FlagsThatWouldIgnoreEachOtherAreRefusedWithOneLine) {
  // The order in the message is fixed and does not follow the command line: "--print-ad-config
  // --print-prefs" is still reported as "--print-prefs and --print-ad-config".
  const std::string cases[][2] = {
      {"--headless --demo --check-levels 0:1-1", "--check-levels and --demo cannot be used together"},
      {"--print-prefs --demo", "--print-prefs and --demo cannot be used together"},
      {"--print-ad-config --print-prefs", "--print-prefs and --print-ad-config cannot be used together"},
      {"--demo --scene garage", "--demo and --scene cannot be used together"},
      {"--headless --check-levels 0 --screenshot x.png", "--check-levels and --screenshot cannot be used together"},
      {"--print-prefs --frames 3", "--print-prefs and --frames cannot be used together"},
      {"--headless --frames 3 --demo-limit 10", "--demo-limit needs --demo"},
  };
  for (auto& [args, says] : cases) {
    int rc = -1;
    std::string out = run(args, rc);
    EXPECT_EQ(rc, 2) << args << ": " << out;
    // The whole output is compared, so a log line printed before the refusal would fail the test
    // too.
    EXPECT_EQ(out, "tarmac-run: " + says + "\n") << args;
  }
}

TEST(HostileRuns, AStoreThatCannotBeOpenedFailsPrintPrefsWithOneLine) {
  int rc = -1;
  // /etc/hostname is a file on a usual Linux system, so no data folder can be made or opened at
  // that path.
  std::string out = run("--print-prefs --data-dir /etc/hostname", rc);
  EXPECT_EQ(rc, 1) << out;
  EXPECT_EQ(lines(out), 1u) << out;
  EXPECT_NE(out.find("tarmac-run: --print-prefs: no preference store: "), std::string::npos) << out;
  EXPECT_NE(out.find("/etc/hostname"), std::string::npos) << out;
}

TEST(HostileRuns, TheDemoEndsWithinItsLimitWhileAnAdStaysUp) {
  TempDir dir;
  // Videos of ten minutes that cannot be skipped: the demo watches one to unlock a car.
  std::ofstream(dir.file("sim.json")) << R"({"primary": {"videoSeconds": 600, "skipAfter": 600}})";
  int rc = -1;
  // The limit of 30 s falls well before the 600 s video ends and before the 120 s `timeout` of
  // run(). Exit code 1 therefore means the demo stopped itself; 124 would mean it had to be
  // killed.
  std::string out = run("--headless --demo --demo-limit 30 --ad-sim " + dir.file("sim.json") + " --data-dir " +
                            dir.file("data"),
                        rc);
  EXPECT_EQ(rc, 1) << out;
  EXPECT_NE(out.find("the demo took longer than its limit of 30 s"), std::string::npos) << out;
}

TEST(HostileRuns, TheAdShowcaseEndsHeadlessWhenShowsFail) {
  TempDir dir;
  // Every show of the primary network fails and the secondary has nothing to offer, so no ad can
  // stand in and the showcase must get past each failed show. The stream is a temporary, closed at
  // the end of this statement, so the file is complete before the program reads it.
  std::ofstream(dir.file("sim.json")) << R"({"primary": {"showFails": "all"}, "secondary": {"fill": "none"}})";
  int rc = -1;
  std::string out = run("--headless --ad-sim-showcase --ad-sim " + dir.file("sim.json") + " --data-dir " +
                            dir.file("data"),
                        rc);
  EXPECT_EQ(rc, 1) << out;  // not 124
  EXPECT_NE(out.find("interstitial failed to show"), std::string::npos) << out;
  EXPECT_NE(out.find("rewarded video failed to show"), std::string::npos) << out;
  EXPECT_NE(out.find("did not show"), std::string::npos) << out;
}

}  // namespace
}  // namespace tr
