#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/core/bounded_read.h"
#include "platform/core/log.h"
#include "platform/net/atomic_file.h"
#include "platform/net/remote_settings.h"
#include "support/loopback_server.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

struct Report {
  bool fromServer, changed;
  int code;
  bool operator==(const Report&) const = default;
};

class NetRemoteSettings : public ::testing::Test {
 protected:
  RemoteSettingsService& install(std::string source, long totalTimeoutMs = 3000) {
    RemoteSettingsOptions o;
    o.source = std::move(source);
    o.cacheDir = (t.dir() / "data").string();
    o.connectTimeoutMs = 1000;
    o.totalTimeoutMs = totalTimeoutMs;
    auto& s = installRemoteSettings(*t.engine, o);
    s.addCompletionListener([this](bool a, bool b, int c) { reports.push_back({a, b, c}); });
    return s;
  }
  void writeCache(const std::string& text) {
    std::filesystem::create_directories(t.dir() / "data");
    std::ofstream(t.dir() / "data" / "remote_settings.json") << text;
  }
  std::string readCache() {
    std::ifstream in(t.dir() / "data" / "remote_settings.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool runUntilReports(size_t n, double seconds = 8) {
    return runFramesUntil(*t.engine, [&] { return reports.size() >= n; }, seconds);
  }

  TestEngine t;
  LoopbackServer server;
  std::vector<Report> reports;
};

TEST_F(NetRemoteSettings, ReportsTheCachedCopyThenTheServersAndCachesIt) {
  writeCache(R"({"FailAds": "A", "RewardedAdsOnOff": false})");
  server.serve("/settings", R"({"FailAds": "ZA", "RewardedAdsOnOff": true, "count": 3, "ratio": 0.5})",
               "application/json");
  auto& s = install(server.url("/settings"));
  std::vector<std::string> seen;
  s.addCompletionListener([&](bool fromServer, bool, int) { seen.push_back(s.getString("FailAds", "?")); });

  ASSERT_TRUE(runUntilReports(2));
  EXPECT_EQ(reports[0], (Report{false, true, 0})) << "first the cached copy";
  EXPECT_EQ(reports[1], (Report{true, true, 200}));
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "ZA"}));
  EXPECT_TRUE(s.getBool("RewardedAdsOnOff", false));
  EXPECT_EQ(s.getInt("count", 0), 3);
  EXPECT_DOUBLE_EQ(s.getNumber("ratio", 0), 0.5);
  RemoteValues cached;
  ASSERT_TRUE(RemoteSettingsService::parse(readCache(), cached, nullptr));
  EXPECT_EQ(cached, s.values());

  // The same answer again: updated from the server, nothing changed.
  s.start();
  ASSERT_TRUE(runUntilReports(3));
  EXPECT_EQ(reports[2], (Report{true, false, 200}));
}

TEST_F(NetRemoteSettings, TypedGettersReturnTheDefaultForAbsentKeysAndOtherTypes) {
  auto& s = install("");
  s.deliverForTest({{"b", true}, {"s", std::string("text")}, {"i", int64_t(7)}, {"d", 2.5}});
  t.frames(1);
  EXPECT_TRUE(s.getBool("b", false));
  EXPECT_FALSE(s.getBool("s", false));
  EXPECT_TRUE(s.getBool("missing", true));
  EXPECT_EQ(s.getString("s", "x"), "text");
  EXPECT_EQ(s.getString("b", "x"), "x");
  EXPECT_EQ(s.getInt("i", 0), 7);
  EXPECT_EQ(s.getInt("d", -1), -1);
  EXPECT_DOUBLE_EQ(s.getNumber("i", 0), 7.0) << "an integer is a number";
  EXPECT_DOUBLE_EQ(s.getNumber("s", 1.5), 1.5);
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back(), (Report{true, true, 200}));
}

struct NetFailureCase {
  const char* name;
  std::function<std::string(LoopbackServer&)> setUp;  // returns the address
  const char* errorMentions;
  int code;
};

class NetRemoteSettingsFailure : public NetRemoteSettings, public ::testing::WithParamInterface<NetFailureCase> {};

TEST_P(NetRemoteSettingsFailure, KeepsThePreviousValuesAndWarnsOnceNamingAddressAndError) {
  const NetFailureCase& c = GetParam();
  writeCache(R"({"FailAds": "A"})");
  std::string before = readCache();
  std::string address = c.setUp(server);
  LogCapture log;
  auto& s = install(address, 600);
  ASSERT_TRUE(runUntilReports(2, 10)) << "the service must report even when the fetch fails";
  EXPECT_EQ(reports[1].fromServer, false);
  EXPECT_EQ(reports[1].changed, false);
  EXPECT_EQ(reports[1].code, c.code);
  EXPECT_EQ(s.getString("FailAds", "?"), "A") << "the previous values stay";
  EXPECT_EQ(readCache(), before) << "a bad answer is never cached";
  int warnings = 0;
  for (auto& l : log.lines())
    if (l.level == LogLevel::Warning) {
      ++warnings;
      EXPECT_NE(l.message.find(address.substr(0, address.find('?'))), std::string::npos) << l.message;
      EXPECT_NE(l.message.find(c.errorMentions), std::string::npos) << l.message;
    }
  EXPECT_EQ(warnings, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NetRemoteSettingsFailure,
    ::testing::Values(
        NetFailureCase{"MalformedJson",
                    [](LoopbackServer& s) {
                      s.serve("/bad", R"({"FailAds": "ZA",)", "application/json");
                      return s.url("/bad");
                    },
                    "malformed JSON", 200},
        NetFailureCase{"NotAnObject",
                    [](LoopbackServer& s) {
                      s.serve("/list", R"(["FailAds"])", "application/json");
                      return s.url("/list");
                    },
                    "not a JSON object", 200},
        NetFailureCase{"NotFound",
                    [](LoopbackServer& s) {
                      s.serve("/gone", "no", "text/plain", 404);
                      return s.url("/gone");
                    },
                    "404", 404},
        NetFailureCase{"ServerError",
                    [](LoopbackServer& s) {
                      s.serve("/boom", "oops", "text/plain", 500);
                      return s.url("/boom");
                    },
                    "500", 500},
        NetFailureCase{"Refused",
                    [](LoopbackServer&) {
                      return "http://127.0.0.1:" + std::to_string(refusedLoopbackPort()) + "/settings";
                    },
                    "onnect", 0},
        NetFailureCase{"NeverAnswers",
                    [](LoopbackServer& s) {
                      s.serveSilent("/silent");
                      return s.url("/silent");
                    },
                    "timed out", 0}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(NetRemoteSettings, AQueryOrPasswordInTheAddressNeverReachesTheLog) {
  server.serve("/gone", "no", "text/plain", 404);
  std::string address = "http://user:secret@127.0.0.1:" + std::to_string(server.port()) + "/gone?key=abc123";
  LogCapture log;
  install(address);
  ASSERT_TRUE(runUntilReports(2));
  for (auto& l : log.lines()) {
    EXPECT_EQ(l.message.find("secret"), std::string::npos);
    EXPECT_EQ(l.message.find("abc123"), std::string::npos);
  }
  EXPECT_TRUE(log.contains("127.0.0.1:" + std::to_string(server.port()) + "/gone", LogLevel::Warning));
}

TEST_F(NetRemoteSettings, AFileStandsForTheServer) {
  t.writeRaw("try.json", R"({"SplashLoadingAds": "Z"})");
  auto& s = install((t.dir() / "try.json").string());
  ASSERT_TRUE(runUntilReports(2));
  EXPECT_EQ(reports[1], (Report{true, true, 200}));
  EXPECT_EQ(s.getString("SplashLoadingAds", ""), "Z");
}

TEST_F(NetRemoteSettings, ABrokenCachedCopyIsIgnoredWithAWarning) {
  writeCache(R"({"FailAds": )");
  LogCapture log;
  auto& s = install("");
  ASSERT_TRUE(runUntilReports(1));
  EXPECT_EQ(reports[0], (Report{false, false, 0}));
  EXPECT_TRUE(s.values().empty());
  EXPECT_TRUE(log.contains("remote_settings.json", LogLevel::Warning));
}

TEST_F(NetRemoteSettings, TeardownDuringASilentFetchDoesNotWait) {
  server.serveSilent("/silent");
  install(server.url("/silent"), 60000);
  t.frames(3);
  auto start = std::chrono::steady_clock::now();
  t.engine.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(NetAtomicCache, AKillWhileWritingLeavesTheOldCopyWhole) {
  auto dir = std::filesystem::temp_directory_path() / ("tarmac-cache-kill-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string path = (dir / "remote_settings.json").string();
  std::string old = R"({"FailAds": "A", "PauseAds": "ZA"})";
  ASSERT_TRUE(writeFileAtomically(path, old, nullptr));
  std::string big = "{\"FailAds\": \"" + std::string(200000, 'Z') + "\"}";

  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    writeFileAtomically(path, big, nullptr, [] { ::kill(::getpid(), SIGKILL); });
    _exit(0);  // never reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the writer was killed mid-write";
  std::string now;
  ASSERT_TRUE(readFileBounded(path, 1 << 20, now));
  EXPECT_EQ(now, old);
  RemoteValues v;
  EXPECT_TRUE(RemoteSettingsService::parse(now, v, nullptr));
  // The next write replaces the copy whole, leftovers or not.
  ASSERT_TRUE(writeFileAtomically(path, big, nullptr));
  ASSERT_TRUE(readFileBounded(path, 1 << 20, now));
  EXPECT_EQ(now, big);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tr::test
