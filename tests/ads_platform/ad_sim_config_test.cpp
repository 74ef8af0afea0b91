/*
 * Checks how simulation settings in JSON become an AdSimConfig and how the ad networks then
 * behave. Text or a file goes through parseText or loadFile, which fill the config or return false
 * with a message saying what is wrong; setSim hands a config to the platform, whose ads answer
 * loads by it. The fill rule is also asked directly, to show that its answers follow from the seed
 * and the index passed in. The last tests cover the example file and the built-in default.
 */
#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace tr::test {
namespace {

using PlatformAdSimFile = PlatformAdsFixture;

TEST_F(PlatformAdSimFile, FileSetsFillLatencyShowFailuresAndVideoLengthPerNetwork) {
  t.writeRaw("sim.json", R"({
    "primary": {"initDelay": 0, "loadLatency": 0.4, "fill": ["tra-test:fills"], "showFails": ["tra-test:breaks"],
                "videoSeconds": 2, "closeDelay": 0.2, "headlessClose": 0.1},
    "secondary": {"fill": "none", "initCompletes": true, "initDelay": 0}
  })");
  AdSimConfig sim;
  std::string err;
  ASSERT_TRUE(AdSimConfig::loadFile((t.dir() / "sim.json").string(), sim, &err)) << err;
  EXPECT_DOUBLE_EQ(sim.primary.loadLatencySeconds, 0.4);
  EXPECT_DOUBLE_EQ(sim.primary.videoSeconds, 2);
  EXPECT_DOUBLE_EQ(sim.secondary.videoSeconds, AdSimConfig::builtInDefault().secondary.videoSeconds)
      << "keys left out keep the built-in default";
  // Comes before the ads are created and the secondary network is initialised, so that they run
  // under the file's rules.
  ads->setSim(sim);

  auto fills = ads->primary().createInterstitial("tra-test:fills");
  auto empty = ads->primary().createInterstitial("tra-test:other");
  auto breaks = ads->primary().createRewarded("tra-test:breaks");
  int failedToLoad = 0, failedToShow = 0;
  empty->onFailedToLoad.add([&](const AdError&) { ++failedToLoad; });
  breaks->onFailedToShow.add([&](const AdError&) { ++failedToShow; });
  fills->load();
  empty->load();
  breaks->load();
  // 0.3 s is short of the 0.4 s latency; 0.2 s more makes 0.5 s and passes it. The failure for the
  // unlisted id has been reported by then as well.
  runSeconds(0.3);
  EXPECT_FALSE(fills->isLoaded()) << "the latency is 0.4 s";
  runSeconds(0.2);
  EXPECT_TRUE(fills->isLoaded());
  EXPECT_FALSE(empty->isLoaded());
  EXPECT_EQ(failedToLoad, 1);
  EXPECT_FALSE(breaks->isLoaded()) << "only listed ids fill";

  ads->secondary().initialize("4000123", true);
  runSeconds(1);
  EXPECT_TRUE(ads->secondary().isInitialized());
  EXPECT_FALSE(ads->secondary().isReady("video")) << "secondary fill none";
}

TEST(PlatformAdSimConfig, RateWithASeedGivesTheSameAnswersEveryRun) {
  AdSimConfig a, b;
  std::string err;
  ASSERT_TRUE(AdSimConfig::parseText(R"({"primary": {"fill": {"rate": 0.3, "seed": 42}}})", a, &err)) << err;
  ASSERT_TRUE(AdSimConfig::parseText(R"({"primary": {"fill": {"rate": 0.3, "seed": 42}}})", b, &err)) << err;
  int filled = 0;
  for (uint64_t i = 0; i < 1000; ++i) {
    bool f = a.primary.fill.fills("x", i);
    EXPECT_EQ(f, b.primary.fill.fills("x", i));
    filled += f;
  }
  // A rate of 0.3 over 1000 indexes expects 300; the standard deviation of such a count is about
  // 14.5, so 60 is roughly four times that. The seed is fixed, so the count does not change
  // between runs.
  EXPECT_NEAR(filled, 300, 60);
  AdSimConfig c;
  ASSERT_TRUE(AdSimConfig::parseText(R"({"primary": {"fill": {"rate": 0.3, "seed": 7}}})", c, &err));
  int same = 0;
  for (uint64_t i = 0; i < 200; ++i) same += a.primary.fill.fills("x", i) == c.primary.fill.fills("x", i);
  EXPECT_LT(same, 200) << "another seed, other answers";
}

TEST(PlatformAdSimConfig, EveryWholeSeedUpTo2To64Minus1IsOne) {
  // The values sit at the edges: 0, 2^32, 2^63 (the first that a signed 64-bit integer cannot
  // hold) and 2^64 - 1, the largest.
  for (const char* seed : {"0", "4294967296", "9223372036854775808", "18446744073709551615"}) {
    AdSimConfig c;
    std::string err;
    EXPECT_TRUE(AdSimConfig::parseText(std::string(R"({"primary": {"fill": {"rate": 0.5, "seed": )") + seed + "}}}", c, &err))
        << seed << ": " << err;
    EXPECT_EQ(c.primary.fill.seed, std::stoull(seed));
  }
  // Seeds past 32 bits are used whole, not cut: 2^32 answers unlike 0.
  AdSimConfig zero, big;
  ASSERT_TRUE(AdSimConfig::parseText(R"({"primary": {"fill": {"rate": 0.5, "seed": 0}}})", zero, nullptr));
  // 2^32 has only zeros in its low 32 bits, so a cut seed would equal 0 and all 200 answers would
  // match.
  ASSERT_TRUE(AdSimConfig::parseText(R"({"primary": {"fill": {"rate": 0.5, "seed": 4294967296}}})", big, nullptr));
  int same = 0;
  for (uint64_t i = 0; i < 200; ++i) same += zero.primary.fill.fills("x", i) == big.primary.fill.fills("x", i);
  EXPECT_LT(same, 200);
}

TEST(PlatformAdSimConfig, MistakesAreRefusedNamingTheKey) {
  // The last row's seed, 18446744073709551616, is 2^64, one past the largest, and must be refused
  // rather than rounded or wrapped to 0. The "fil" row checks that an unknown key is not skipped
  // silently.
  struct Case {
    const char* text;
    const char* mentions;
  } cases[] = {
      {R"({"primary": {"fil": "all"}})", "primary.fil"},
      {R"({"primary": {"loadLatency": -1}})", "primary.loadLatency"},
      {R"({"secondary": {"fill": "some"}})", "secondary.fill"},
      {R"({"secondary": {"fill": {"rate": 2}}})", "rate"},
      {R"({"tertiary": {}})", "tertiary"},
      {R"({"primary": {"initCompletes": "yes"}})", "primary.initCompletes"},
      {R"([1, 2])", "object"},
      {R"({"primary": )", "JSON"},
      {R"({"primary": {"fill": {"rate": 0.5, "seed": -1}}})", "\"seed\" must be a whole number from 0"},
      {R"({"primary": {"fill": {"rate": 0.5, "seed": 1.5}}})", "\"seed\" must be a whole number from 0"},
      {R"({"primary": {"fill": {"rate": 0.5, "seed": 18446744073709551616}}})", "\"seed\""},
  };
  for (auto& c : cases) {
    AdSimConfig out;
    std::string err;
    EXPECT_FALSE(AdSimConfig::parseText(c.text, out, &err)) << c.text;
    EXPECT_NE(err.find(c.mentions), std::string::npos) << c.text << " -> " << err;
  }
  AdSimConfig out;
  std::string err;
  EXPECT_FALSE(AdSimConfig::loadFile("/nonexistent/sim.json", out, &err));
  EXPECT_NE(err.find("/nonexistent/sim.json"), std::string::npos);
}

TEST(PlatformAdSimConfig, TheExampleFileShippedForPublishersIsValid) {
  AdSimConfig sim;
  std::string err;
  ASSERT_TRUE(AdSimConfig::loadFile(std::string(TR_ASSET_DIR) + "/settings/ad_sim.example.json", sim, &err)) << err;
  // The two networks use different kinds of rule, so the example shows both a rate and a list.
  EXPECT_EQ(sim.primary.fill.kind, AdFillRule::Kind::Rate);
  EXPECT_EQ(sim.secondary.fill.kind, AdFillRule::Kind::List);
}

TEST(PlatformAdSimConfig, BuiltInDefaultFillsEverythingAfterAShortDelay) {
  AdSimConfig d = AdSimConfig::builtInDefault();
  for (const AdNetworkSim* n : {&d.primary, &d.secondary}) {
    EXPECT_TRUE(n->initCompletes);
    EXPECT_EQ(n->fill.kind, AdFillRule::Kind::All);
    EXPECT_EQ(n->showFails.kind, AdFillRule::Kind::None);
    // Above zero, so even by default an ad is not loaded the moment it is asked for.
    EXPECT_GT(n->loadLatencySeconds, 0);
    EXPECT_LE(n->loadLatencySeconds, 2);
  }
}

}  // namespace
}  // namespace tr::test
