// --print-ad-config, run as a publisher would: every field in declared
// order with where its value came from, before and after a remote settings
// file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_binary.h"

namespace tr::test {
namespace {

// Runs the game binary with --print-ad-config and checks the table it prints, one line per
// configuration field with name, value and source separated by TABs. The output is parsed into
// records that are kept in printed order for the order checks and by field name for the rest. Each
// test starts with an empty data directory, but runs within one test share it, so settings cached
// by one run are there for the next.
struct Line {
  std::string field, value, source;
};

// Cuts at the first and the last TAB, so a TAB inside the value would stay in the value. For
// FailAds, A and remote the TABs stand at 7 and 9, and the value is substr(8, 1).
std::vector<Line> parse(const std::string& out) {
  std::vector<Line> lines;
  std::istringstream in(out);
  for (std::string l; std::getline(in, l);) {
    size_t a = l.find('\t'), b = l.rfind('\t');
    // Passes over lines that are not table rows: without a TAB a is npos, and with a single one a
    // equals b.
    if (a == std::string::npos || a == b) continue;
    lines.push_back({l.substr(0, a), l.substr(a + 1, b - a - 1), l.substr(b + 1)});
  }
  return lines;
}

class PrintAdConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's directory.
    dir = std::filesystem::temp_directory_path() / ("tarmac-adconfig-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::map<std::string, Line> run(const std::string& extra, std::vector<Line>* ordered = nullptr) {
    int rc = -1;
    std::string out = runTarmac("", "--print-ad-config --data-dir " + (dir / "data").string() + " " + extra, rc, false);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return nothing and cannot be used
    // in a function that returns a value.
    EXPECT_EQ(rc, 0) << out;
    std::vector<Line> lines = parse(out);
    std::map<std::string, Line> byName;
    // A field printed twice would leave only its last line in the map; the ordered list keeps
    // both.
    for (auto& l : lines) byName[l.field] = l;
    if (ordered) *ordered = lines;
    return byName;
  }
  std::filesystem::path dir;
};

TEST_F(PrintAdConfig, EveryFieldInDeclaredOrderWithItsSource) {
  std::vector<Line> lines;
  auto f = run("", &lines);
  // Must stop the test on a mismatch, as the fixed indexes below would read past a shorter list. A
  // field added to the configuration changes this count and the one in the escaping test.
  ASSERT_EQ(lines.size(), 113u);
  EXPECT_EQ(lines.front().field, "admobAppID");
  EXPECT_EQ(lines[105].field, "OfflineLoadingAds");
  EXPECT_EQ(lines[106].field, "InterstitialCooldownSeconds");
  EXPECT_EQ(lines.back().field, "rewardBasedVideoAd");
  // A missing field does not crash here: operator[] gives an empty Line, and the comparison fails.
  EXPECT_EQ(f["admobAppID"].value, "tra-app:tarmac-run");
  EXPECT_EQ(f["admobAppID"].source, "scene");
  EXPECT_EQ(f["smallBannerWidth"].value, "320");
  EXPECT_EQ(f["smallBannerWidth"].source, "built-in");
  EXPECT_EQ(f["adaptiveBannerPosition"].value, "1");
  EXPECT_EQ(f["SplashLoadingAdsOnOff"].value, "true");
  EXPECT_EQ(f["testDeviceIDs"].source, "scene");
  EXPECT_EQ(f["InterstitialAd"].value, "empty");
}

TEST_F(PrintAdConfig, ARemoteSettingsFileShowsWhatItWouldChange) {
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // binary reads it.
  std::ofstream(dir / "remote.json") << R"({"FailAds": "A", "SmallBannerAdsOnOff": false, "adMobAppID": "tra-app:other",
                                           "ExitAds": "Z", "interstitialID": 5})";
  auto f = run("--remote-settings " + (dir / "remote.json").string());
  EXPECT_EQ(f["FailAds"].value, "A");
  EXPECT_EQ(f["FailAds"].source, "remote");
  EXPECT_EQ(f["SmallBannerAdsOnOff"].value, "false");
  EXPECT_EQ(f["SmallBannerAdsOnOff"].source, "remote");
  // The remote key is adMobAppID while the field prints as admobAppID; the two differ in case.
  EXPECT_EQ(f["admobAppID"].value, "tra-app:other");
  EXPECT_EQ(f["admobAppID"].source, "remote");
  EXPECT_EQ(f["ExitAds"].source, "scene") << "ExitAds has no remote key";
  EXPECT_EQ(f["interstitialID"].source, "scene") << "a number is no identifier: the scene value stays";
  EXPECT_EQ(f["CompleteAds"].source, "scene");
  EXPECT_EQ(f["InterstitialCooldownSeconds"].value, "45");
  EXPECT_EQ(f["InterstitialCooldownSeconds"].source, "scene");
}

TEST_F(PrintAdConfig, AValueKeptFromAnEarlierCopyIsLabelledRemote) {
  // The first run caches the server's copy; the second's server drops
  // "FailAds": its value stays the earlier remote one, and says so.
  std::ofstream(dir / "first.json") << R"({"FailAds": "A", "InterstitialCooldownSeconds": 12})";
  // Run only for the copy it leaves in the shared data directory; its output is not needed.
  run("--remote-settings " + (dir / "first.json").string());
  std::ofstream(dir / "second.json") << R"({"PauseAds": "ZA"})";
  auto f = run("--remote-settings " + (dir / "second.json").string());
  EXPECT_EQ(f["PauseAds"].source, "remote");
  EXPECT_EQ(f["FailAds"].value, "A");
  EXPECT_EQ(f["FailAds"].source, "remote");
  EXPECT_EQ(f["InterstitialCooldownSeconds"].value, "12");
  EXPECT_EQ(f["InterstitialCooldownSeconds"].source, "remote");
}

TEST_F(PrintAdConfig, ControlCharactersAndLineSeparatorsAreEscaped) {
  // NUL, a bell, DEL, U+2028, U+2029 and NEL in a delivered string: each
  // raw would split or garble a line in a reader of the TAB-separated output.
  std::ofstream(dir / "remote.json") << R"({"FailAds": "a\u0000b\u0007c\u007fd\u2028e\u2029f\u0085g\t\\h"})";
  int rc = -1;
  std::string out = runTarmac("", "--print-ad-config --remote-settings " + (dir / "remote.json").string() +
                                      " --data-dir " + (dir / "data").string(), rc, false);
  ASSERT_EQ(rc, 0) << out;
  // NUL is built with a count because the literal "\0" would convert to an empty string, which
  // find reports at position 0 in any output.
  for (std::string raw : {std::string(1, '\0'), std::string("\a"), std::string("\x7f"), std::string("\xe2\x80\xa8"),
                          std::string("\xe2\x80\xa9"), std::string("\xc2\x85")})
    EXPECT_EQ(out.find(raw), std::string::npos) << "a raw control or separator byte";
  auto f = parse(out);
  ASSERT_EQ(f.size(), 113u) << "one line per field, none split";
  std::map<std::string, Line> byName;
  for (auto& l : f) byName[l.field] = l;
  EXPECT_EQ(byName["FailAds"].value, R"(a\x00b\x07c\x7fd\u2028e\u2029f\u0085g\t\\h)");
}

}  // namespace
}  // namespace tr::test
