/*
 * Checks that command-line options reach the ad and remote settings services. The flag tests parse
 * an argument list into CliOptions and hand that to installAdServices, which sets the services up
 * on a TestEngine or fails with a message. The last test skips the command line and installs a
 * platform whose simulation answers nothing.
 */
#include <gtest/gtest.h>

#include "app/app.h"
#include "app/cli.h"
#include "platform/ads/ad_platform.h"
#include "platform/net/remote_settings.h"
#include "platform/net/web_request_system.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

// parseCli wants a C-style argument array, so args is taken by value and argv points into those
// strings; the pointers are good only during this call. The program name goes first, as in main().
bool parse(std::vector<std::string> args, CliOptions& o, std::string& err) {
  std::string prog = "tarmac-run";
  std::vector<char*> argv{prog.data()};
  for (auto& a : args) argv.push_back(a.data());
  return parseCli(int(argv.size()), argv.data(), o, err);
}

TEST(PlatformAdFlags, AdSimAndRemoteSettingsReachTheServices) {
  TestEngine t;
  t.writeRaw("sim.json", R"({"primary": {"videoSeconds": 7}})");
  CliOptions o;
  std::string err;
  ASSERT_TRUE(parse({"--headless", "--ad-sim", (t.dir() / "sim.json").string(), "--remote-settings",
                     "http://127.0.0.1:9/settings.json"},
                    o, err))
      << err;
  ASSERT_TRUE(installAdServices(*t.engine, o, &err)) << err;
  AdPlatform* ads = AdPlatform::of(*t.engine);
  ASSERT_NE(ads, nullptr);
  EXPECT_DOUBLE_EQ(ads->sim().primary.videoSeconds, 7);
  EXPECT_TRUE(ads->autoClose()) << "headless runs close ads by themselves";
  ASSERT_NE(RemoteSettingsService::of(*t.engine), nullptr);
  EXPECT_EQ(RemoteSettingsService::of(*t.engine)->source(), "http://127.0.0.1:9/settings.json");
  EXPECT_NE(t.engine->system<WebRequestSystem>(), nullptr);
}

TEST(PlatformAdFlags, AnUnusableAdSimFileStopsTheStartNamingIt) {
  TestEngine t;
  t.writeRaw("bad.json", R"({"primary": {"fill": "sometimes"}})");
  CliOptions o;
  std::string err;
  // Parsing does not judge the file, so a bad one passes here and is refused on installation,
  // where the message must give both the file and the key.
  ASSERT_TRUE(parse({"--ad-sim", (t.dir() / "bad.json").string()}, o, err)) << err;
  EXPECT_FALSE(installAdServices(*t.engine, o, &err));
  EXPECT_NE(err.find("bad.json"), std::string::npos) << err;
  EXPECT_NE(err.find("primary.fill"), std::string::npos) << err;
  // A flag that lacks its value is refused earlier, by the parser itself.
  CliOptions missing;
  EXPECT_FALSE(parse({"--remote-settings"}, missing, err));
}

TEST(PlatformAdFlags, TheNullFormShowsNothing) {
  TestEngine t;
  AdPlatformOptions o;
  o.sim = AdSimConfig::none();
  auto& ads = installAdPlatform(*t.engine, o);
  auto b = ads.primary().createBanner("tra-test:b", BannerSize{320, 50}, BannerAnchor::Bottom);
  b->load();
  ads.secondary().initialize("4000123", true);
  t.frames(200);
  EXPECT_FALSE(b->isLoaded());
  EXPECT_FALSE(ads.secondary().isInitialized());
}

}  // namespace
}  // namespace tr::test
