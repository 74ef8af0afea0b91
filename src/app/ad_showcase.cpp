// --ad-sim-showcase (not listed in --help): a look at every simulated ad
// over the game, for publishers and for checking the ad overlay: a top
// banner and the bottom adaptive banner, then an interstitial with its
// delayed close, a rewarded video (countdown, progress, skip, close) and a
// secondary network video. Each step prints one line. In a window each ad
// waits for the player and the banners stay (tap one to open its page)
// until the window closes; headless runs close the ads by themselves and
// end after the last. Runs over --scene (default "MainMenu"), --frames caps it.
// Headless, an ad that fails to show or does not come within kStepSeconds
// is reported and passed by, and the run then exits 1, so a broken
// simulation file ends the run instead of holding it for ever.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "app/app.h"
#include "platform/ads/ad_platform.h"
#include "platform/core/engine.h"
#include "platform/render/render_bridge.h"

namespace tr {
namespace {
constexpr double kStepSeconds = 30;  // real seconds a headless step may wait for its ad
}  // namespace

int runAdShowcase(Engine& engine, const CliOptions& o) {
  AdPlatform* ads = AdPlatform::of(engine);
  if (!ads) return 1;
  std::string sceneName = o.scene.value_or("MainMenu");
  int index = engine.scenes().buildIndexOf(sceneName);
  if (index < 0 || !engine.scenes().loadNow(index)) {
    std::fprintf(stderr, "tarmac-run: no scene named '%s'\n", sceneName.c_str());
    return 1;
  }
  auto say = [](const std::string& s) {
    std::printf("showcase: %s\n", s.c_str());
    std::fflush(stdout);
  };
  PrimaryAdNetwork& primary = ads->primary();
  SecondaryAdNetwork& secondary = ads->secondary();
  primary.initialize([&](const PrimaryInitStatus& s) {
    primary.runOnMainThread([&say, d = s.description] { say("primary network initialised (" + d + ")"); });
  });
  secondary.initialize("4000123", true);

  auto top = primary.createBanner("tra-test:showcase-banner", BannerSize{320, 50}, BannerAnchor::Top);
  auto bottom = primary.createBanner("tra-test:showcase-adaptive", primary.anchoredAdaptiveSize(), BannerAnchor::Bottom);
  top->onLoaded.add([&] { say("top banner loaded"); });
  top->onOpening.add([&] { say("top banner tapped: its page opens"); });
  top->onClosed.add([&] { say("top banner page closed"); });
  bottom->onLoaded.add([&] {
    say("adaptive banner loaded, " + std::to_string(int(bottom->widthInPixels())) + "x" +
        std::to_string(int(bottom->heightInPixels())) + " px");
  });
  top->load();
  bottom->load();

  enum Step { Banners, Interstitial, Rewarded, Secondary, Done } step = Banners;
  bool busy = false;
  double stepAt = 0;
  auto inter = primary.createInterstitial("tra-test:showcase-interstitial");
  inter->onOpening.add([&] { say("interstitial opening (close appears after the delay)"); });
  inter->onClosed.add([&] {
    say("interstitial closed");
    busy = false;
    step = Rewarded;
    stepAt = engine.time().realTime();
  });
  int failures = 0;
  auto failed = [&](const std::string& what, Step next) {
    say(what);
    ++failures;
    busy = false;
    step = next;
    stepAt = engine.time().realTime();
  };
  inter->onFailedToShow.add([&](const AdError& e) { failed("interstitial failed to show: " + e.message, Rewarded); });
  inter->load();
  auto rewarded = primary.createRewarded("tra-test:showcase-rewarded");
  rewarded->onOpening.add([&] { say("rewarded video opening"); });
  rewarded->onUserEarnedReward.add([&](const AdReward&) { say("rewarded video ran to its end: reward earned"); });
  rewarded->onClosed.add([&] {
    say("rewarded video closed");
    busy = false;
    step = Secondary;
    stepAt = engine.time().realTime();
  });
  rewarded->onFailedToShow.add([&](const AdError& e) { failed("rewarded video failed to show: " + e.message, Secondary); });
  rewarded->load();

  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  long frames = o.frames.value_or(-1);
  for (long f = 0; frames < 0 || f < frames; ++f) {
    if (engine.quitRequested()) break;
    double now = engine.time().realTime();
    if (!busy) {
      if (step == Banners && now > 2.5 && inter->isLoaded()) {
        step = Interstitial;
        busy = true;
        inter->show();
      } else if (step == Rewarded && now - stepAt > 1.5 && rewarded->isLoaded()) {
        busy = true;
        rewarded->show();
      } else if (step == Secondary && now - stepAt > 1.5 && secondary.isReady("rewardedVideo")) {
        busy = true;
        say("secondary network video");
        secondary.placementContent("rewardedVideo").show([&](SecondaryShowResult r) {
          say(std::string("secondary video finished: ") + secondaryShowResultName(r));
          if (r == SecondaryShowResult::Failed) ++failures;
          busy = false;
          step = Done;
          stepAt = engine.time().realTime();
        });
      } else if (step == Done && frames < 0 && o.headless && now - stepAt > 2) {
        break;
      }
    }
    // Headless nobody waits on a step: one whose ad never comes (or never
    // closes) is passed by. The rewarded video may run its length first.
    double video = std::max(ads->sim().primary.videoSeconds, ads->sim().secondary.videoSeconds);
    double allowed = kStepSeconds + (step == Rewarded || step == Secondary ? video : 0);
    if (o.headless && step != Done && step != Banners && now - stepAt > allowed) {
      const char* names[] = {"banners", "interstitial", "rewarded video", "secondary video"};
      failed(std::string(names[step]) + " did not show and close within " + std::to_string(int(allowed)) +
                 " s; passed by",
             Step(step + 1));
    } else if (o.headless && step == Banners && now > kStepSeconds) {
      failed("interstitial did not load within " + std::to_string(int(kStepSeconds)) + " s; passed by", Rewarded);
    }
    if (o.headless) {
      engine.frame(engine.options().headlessFrameStep);
    } else {
      auto t = Clock::now();
      double dt = std::chrono::duration<double>(t - last).count();
      last = t;
      engine.frame(std::clamp(dt, 0.001, 0.1));
    }
  }
  if (o.screenshot) {
    auto* r = RenderBridge::current();
    if (!r || !r->screenshot(*o.screenshot)) return 1;
  }
  if (failures > 0) {
    std::fprintf(stderr, "tarmac-run: %d ad(s) of the showcase did not show\n", failures);
    return 1;
  }
  return 0;
}

}  // namespace tr
