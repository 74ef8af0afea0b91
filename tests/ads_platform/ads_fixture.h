// A headless engine with the ad platform installed on the fast test
// simulation, and an empty scene loaded.
#pragma once
#include <gtest/gtest.h>

#include "platform/ads/ad_platform.h"
#include "support/test_engine.h"

namespace tr::test {

class PlatformAdsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    t.writeScene("Empty", {{"objects", nlohmann::json::array()}});
    t.setScenes({"Empty"});
    ASSERT_TRUE(t.engine->scenes().loadNow(0));
    AdPlatformOptions o;
    o.sim = AdSimConfig::forTests();
    ads = &installAdPlatform(*t.engine, o);
  }
  // Frames until `done` or `seconds` of engine time.
  bool runUntil(const std::function<bool()>& done, double seconds = 10) {
    return t.engine->runUntil(done, int(seconds / t.engine->options().headlessFrameStep) + 1);
  }
  void runSeconds(double s) { t.frames(int(s / t.engine->options().headlessFrameStep + 0.5)); }
  uint64_t frame() const { return t.engine->time().frameCount(); }

  TestEngine t;
  AdPlatform* ads = nullptr;
};

}  // namespace tr::test
