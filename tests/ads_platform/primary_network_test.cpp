/*
 * Checks the primary ad network of a simulated ad platform inside a headless engine, where ads
 * load and play in engine time as the tests step frames. Callers create banners, interstitials and
 * rewarded ads through handles, add listeners, call load or show, then run frames, because events
 * arrive on the main loop and not inside the call that caused them. Initialisation differs: its
 * callback comes from a worker thread, and main-thread work has to be posted to a queue that the
 * next frame drains. Headless ads close by themselves, so tests that inspect or press something on
 * screen hold the ads first.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace tr::test {
namespace {

// Records, each frame, whether its update has run yet.
class AdsUpdateProbe : public Component {
 public:
  TR_COMPONENT(AdsUpdateProbe)
  uint64_t lastUpdateFrame = 0;
  // Stamps the current frame number. Code that runs earlier in the same frame still sees an older
  // stamp, which is how a test can tell that it ran before the updates.
  void update() override { lastUpdateFrame = Time::current()->frameCount(); }
  static void reflect(TypeBuilder<AdsUpdateProbe>&) {}
};
TR_REGISTER(AdsUpdateProbe)

using PlatformPrimaryAds = PlatformAdsFixture;

// The callback posts an action from the worker, and the test compares thread ids and frame numbers
// to place both. No frame runs while it waits, so the action can't have run before the explicit
// frame below.
TEST_F(PlatformPrimaryAds, InitCallbackArrivesOffTheMainThreadAndItsActionRunsAtTheStartOfTheNextFrame) {
  auto* probe = t.engine->createObject("Probe")->addComponent<AdsUpdateProbe>();
  t.frames(2);
  AdSimConfig sim = AdSimConfig::forTests();
  sim.primary.initDelaySeconds = 0.05;
  ads->setSim(sim);

  // These two are atomic because the callback writes them on the worker while this thread polls.
  // The plain variables after them are written by the posted action, which runs inside a frame
  // stepped by this thread.
  std::atomic<bool> called{false};
  std::atomic<bool> onMain{true};
  bool ran = false, ranOnMain = false, beforeUpdate = false;
  uint64_t ranInFrame = 0;
  std::thread::id mainId = std::this_thread::get_id();
  ads->primary().initialize([&](const PrimaryInitStatus&) {
    onMain = std::this_thread::get_id() == mainId;
    ads->primary().runOnMainThread([&] {
      ran = true;
      ranOnMain = std::this_thread::get_id() == mainId;
      ranInFrame = frame();
      // If the frame count is 3 and the probe still holds 2, its update has yet to run. After the
      // update both would be 3 and the comparison would be false.
      beforeUpdate = probe->lastUpdateFrame < frame();
    });
    // Set last, so that when the polling loop sees it, onMain has been written and the action has
    // been posted.
    called = true;
  });
  // No frames while the worker waits: the callback lands between frames.
  for (int i = 0; i < 500 && !called; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // The loop gives up after 500 waits of 5 ms, about 2.5 s of real time, against a configured
  // delay of 0.05 s.
  ASSERT_TRUE(called) << "the completion callback never came";
  EXPECT_FALSE(onMain) << "the completion callback must arrive on a worker thread";
  EXPECT_FALSE(ran) << "the action waits for the main loop";
  EXPECT_TRUE(ads->primary().isInitialized());

  uint64_t before = frame();
  t.frames(1);
  ASSERT_TRUE(ran);
  EXPECT_TRUE(ranOnMain);
  EXPECT_EQ(ranInFrame, before + 1) << "the action runs in the next frame";
  EXPECT_TRUE(beforeUpdate) << "the action runs before the components' updates";
}

// The request itself is counted even though it never completes, and ads can be loaded without
// waiting for it.
TEST_F(PlatformPrimaryAds, InitialisationThatNeverCompletesNeverCalls) {
  AdSimConfig sim = AdSimConfig::forTests();
  sim.primary.initCompletes = false;
  ads->setSim(sim);
  std::atomic<int> calls{0};
  ads->primary().initialize([&](const PrimaryInitStatus&) { ++calls; });
  // Waits in real time as well as engine time, since the completion callback comes from a worker
  // that needs no frames.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  runSeconds(1);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(ads->primary().isInitialized());
  EXPECT_EQ(ads->primary().initializeCalls(), 1);
  // Loads still work before (or without) completion.
  auto b = ads->primary().createBanner("tra-test:b", BannerSize{320, 50}, BannerAnchor::Bottom);
  b->load();
  EXPECT_TRUE(runUntil([&] { return b->isLoaded(); }, 2));
}

// Follows one banner from load to destroy. The same scene object is looked up once and reused, so
// hiding and moving must keep that object and not build a new one.
TEST_F(PlatformPrimaryAds, BannerLifeCycleRaisesEventsOnTheMainLoopAndDrawsAtItsAnchor) {
  auto& net = ads->primary();
  // The anchor is passed as a plain number here; the rectangle checks below expect it to mean
  // bottom centre.
  auto b = net.createBanner("tra-test:small", BannerSize{320, 50}, 1);
  ASSERT_TRUE(b);
  int loaded = 0, failed = 0;
  b->onLoaded.add([&] { ++loaded; });
  b->onFailedToLoad.add([&](const AdError&) { ++failed; });
  b->load();
  EXPECT_EQ(loaded, 0) << "no event inside load()";
  ASSERT_TRUE(runUntil([&] { return loaded > 0; }, 2));
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(b->isVisible()) << "a banner shows once loaded unless hidden";
  t.frames(1);

  // 320x50 dp on the 1280x720 screen: 2 px per dp, bottom centre.
  EXPECT_FLOAT_EQ(b->widthInPixels(), 640);
  EXPECT_FLOAT_EQ(b->heightInPixels(), 100);
  // The path is built while the handle is alive, because the banner's id is needed again after
  // destroy, when the handle is empty.
  std::string path = "AdOverlay/Banner" + std::to_string(b->id());
  GameObject* o = UiSystem::findPath(path);
  ASSERT_NE(o, nullptr);
  ASSERT_TRUE(o->activeInHierarchy());
  UiRect r = o->getComponent<RectTransform>()->rect();
  // The origin is the lower left corner: y is 0 at the bottom edge, and a banner at the top ends
  // at 720.
  EXPECT_FLOAT_EQ(r.y, 0);
  EXPECT_FLOAT_EQ(r.w, 640);
  EXPECT_FLOAT_EQ(r.h, 100);
  EXPECT_FLOAT_EQ(r.x + r.w / 2, 640);

  b->hide();
  t.frames(1);
  EXPECT_FALSE(o->activeInHierarchy());
  // Moved while hidden; the new place must be in effect once the banner is shown again. At 640x100
  // that puts its lower left corner at (640, 620).
  b->setPosition(BannerAnchor::TopRight);
  b->show();
  t.frames(1);
  ASSERT_TRUE(o->activeInHierarchy());
  r = o->getComponent<RectTransform>()->rect();
  EXPECT_FLOAT_EQ(r.x + r.w, 1280);
  EXPECT_FLOAT_EQ(r.y + r.h, 720);

  // A tap opens the advertiser's page: opening, and closed when it closes.
  int opening = 0, closed = 0;
  b->onOpening.add([&] { ++opening; });
  b->onClosed.add([&] { ++closed; });
  // Held so that the landing page stays up until the test presses its close control.
  ads->holdAds(true);
  // pressPath returns an empty string when the press is accepted and a non-empty text when it is
  // not.
  EXPECT_EQ(UiSystem::pressPath(path), "");
  EXPECT_EQ(opening, 0) << "the event waits for the next frame";
  t.frames(1);
  EXPECT_EQ(opening, 1);
  EXPECT_EQ(UiSystem::pressPath("AdOverlay/Landing/Close"), "");
  t.frames(1);
  EXPECT_EQ(closed, 1);

  b->destroy();
  EXPECT_FALSE(b) << "the handle reads empty after destroy";
  t.frames(2);
  EXPECT_EQ(UiSystem::findPath(path), nullptr);
  EXPECT_TRUE(net.banners().empty());
}

// The failure arrives as an event whose message names the ad unit, so a log can tell which unit
// had no fill.
TEST_F(PlatformPrimaryAds, BannerWithoutFillFailsToLoadAndIsNeverDrawn) {
  AdSimConfig sim = AdSimConfig::forTests();
  sim.primary.fill = AdFillRule::none();
  ads->setSim(sim);
  auto b = ads->primary().createBanner("tra-unit:nofill", BannerSize{320, 50}, BannerAnchor::Top);
  AdError err;
  int failed = 0;
  b->onFailedToLoad.add([&](const AdError& e) {
    err = e;
    ++failed;
  });
  b->load();
  ASSERT_TRUE(runUntil([&] { return failed > 0; }, 2));
  EXPECT_EQ(err.code, AdError::Code::NoFill);
  EXPECT_NE(err.message.find("tra-unit:nofill"), std::string::npos);
  EXPECT_FALSE(b->isVisible());
  GameObject* o = UiSystem::findPath("AdOverlay/Banner" + std::to_string(b->id()));
  // Both outcomes are accepted: no overlay object was made, or one exists but is inactive.
  EXPECT_TRUE(!o || !o->activeInHierarchy());
}

// An empty id still gives a usable handle; the error comes through the event after load().
TEST_F(PlatformPrimaryAds, AnEmptyAdUnitIdFailsAsAnInvalidRequest) {
  auto ad = ads->primary().createInterstitial("");
  AdError err;
  ad->onFailedToLoad.add([&](const AdError& e) { err = e; });
  ad->load();
  runSeconds(0.5);
  EXPECT_FALSE(ad->isLoaded());
  EXPECT_EQ(err.code, AdError::Code::InvalidRequest);
}

TEST_F(PlatformPrimaryAds, AdaptiveSizeSpansTheScreenWidth) {
  BannerSize s = ads->primary().anchoredAdaptiveSize();
  EXPECT_TRUE(s.adaptive);
  EXPECT_EQ(s.width, 640) << "1280 px at 2 px per dp";
  EXPECT_GE(s.height, 50);
  EXPECT_LE(s.height, 90);
  // The screen is 720 / 2 = 360 dp high and 15% of that is 54, so with the 1 dp allowance the
  // height must lie between 50 and 55.
  EXPECT_LE(s.height, int(360 * 0.15f) + 1);
}

TEST_F(PlatformPrimaryAds, InterstitialLifeCycleBlocksTheGameAndClosesAfterItsDelay) {
  // A game button under the ad.
  GameObject* canvas = t.engine->createObject("GameCanvas");
  canvas->addComponent<Canvas>();
  GameObject* go = t.engine->createObject("Go", canvas->ref());
  auto* rt = go->addComponent<RectTransform>();
  rt->sizeDelta = {200, 100};
  go->addComponent<Image>();
  int gameClicks = 0;
  go->addComponent<Button>()->onClick.addListener([&] { ++gameClicks; });

  auto ad = ads->primary().createInterstitial("tra-test:inter");
  std::vector<std::string> events;
  ad->onLoaded.add([&] { events.push_back("loaded"); });
  ad->onOpening.add([&] { events.push_back("opening"); });
  ad->onClosed.add([&] { events.push_back("closed"); });
  ad->onFailedToShow.add([&](const AdError&) { events.push_back("failed to show"); });

  // Showing too early reports a failure on the next frame and leaves the handle usable, as the
  // load below relies on it.
  ad->show();  // not loaded yet
  t.frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"failed to show"});
  events.clear();

  ad->load();
  ASSERT_TRUE(runUntil([&] { return ad->isLoaded(); }, 2));
  // Without the hold the headless run would close the ad by itself before the input checks were
  // done.
  ads->holdAds(true);
  ad->show();
  EXPECT_TRUE(events == std::vector<std::string>{"loaded"}) << "opening is not raised inside show()";
  EXPECT_FALSE(ad->isLoaded()) << "an interstitial shows once per load";
  t.frames(1);
  EXPECT_EQ(events.back(), "opening");
  EXPECT_TRUE(ads->fullScreenAdShowing());

  // Under the ad the game takes no input: taps hit the backdrop, keys are dropped.
  EXPECT_NE(UiSystem::pressPath("GameCanvas/Go"), "");
  Input::setKey(Key::Up, true);
  t.frames(1);
  EXPECT_FALSE(Input::key(Key::Up));
  EXPECT_EQ(gameClicks, 0);

  // The close control appears only after the delay (0.5 s here).
  EXPECT_NE(ads->pressClose(), "");
  runSeconds(0.6);
  EXPECT_TRUE(ads->fullScreenAdShowing()) << "a held ad stays open";
  runSeconds(2);
  EXPECT_TRUE(ads->fullScreenAdShowing());
  EXPECT_EQ(ads->pressClose(), "");
  // The ad leaves the screen within the press, while its closed event waits for the next frame.
  EXPECT_FALSE(ads->fullScreenAdShowing());
  t.frames(1);
  EXPECT_EQ(events.back(), "closed");
  EXPECT_EQ(UiSystem::pressPath("GameCanvas/Go"), "");
  // Exactly one click: the press refused under the ad was dropped and not kept for later.
  EXPECT_EQ(gameClicks, 1);
}

TEST_F(PlatformPrimaryAds, HeadlessRunClosesAnInterstitialByItself) {
  auto ad = ads->primary().createInterstitial("tra-test:inter");
  int closed = 0;
  ad->onClosed.add([&] { ++closed; });
  ad->load();
  ASSERT_TRUE(runUntil([&] { return ad->isLoaded(); }, 2));
  t.engine->time().setTimeScale(0);  // an ad that freezes the game still ends
  ad->show();
  // The wait counts frames, so it still ends with the time scale at 0. The ad has to time itself
  // independently of that scale to close within them.
  EXPECT_TRUE(runUntil([&] { return closed == 1; }, 3));
  EXPECT_FALSE(ads->fullScreenAdShowing());
}

// One way for a rewarded ad to end, and whether the reward event must appear between opening and
// closed.
struct PlatformRewardCase {
  const char* name;
  bool skip;           // press skip as soon as it shows
  bool destroyMidway;  // destroy the ad while it plays
  bool earns;
};

class PlatformPrimaryRewarded : public PlatformAdsFixture, public ::testing::WithParamInterface<PlatformRewardCase> {};

TEST_P(PlatformPrimaryRewarded, EarnsOnlyWhenTheVideoRunsToItsEnd) {
  const PlatformRewardCase& c = GetParam();
  auto ad = ads->primary().createRewarded("tra-test:rewarded");
  std::vector<std::string> events;
  ad->onOpening.add([&] { events.push_back("opening"); });
  ad->onUserEarnedReward.add([&](const AdReward&) { events.push_back("earned"); });
  ad->onClosed.add([&] { events.push_back("closed"); });
  ad->load();
  ASSERT_TRUE(runUntil([&] { return ad->isLoaded(); }, 2));
  // The case that runs to the end is left unheld, so the ad closes by itself once the video is
  // over.
  if (c.skip || c.destroyMidway) ads->holdAds(true);
  ad->show();
  t.frames(1);
  ASSERT_TRUE(ads->fullScreenAdShowing());
  EXPECT_NE(ads->pressClose().find("inactive"), std::string::npos) << "no close while the video plays";
  if (c.skip) {
    // A press in the first frame is refused; after a further 1.1 s it must be accepted.
    EXPECT_NE(ads->pressSkip(), "") << "skip appears after its delay";
    runSeconds(1.1);
    EXPECT_EQ(ads->pressSkip(), "");
  } else if (c.destroyMidway) {
    runSeconds(1.0);
    ad->destroy();
  }
  ads->holdAds(false);
  // Longer than the whole 3 s video, so a reward wrongly given after a skip or destroy would have
  // time to show up in the events.
  runSeconds(5);
  EXPECT_FALSE(ads->fullScreenAdShowing());
  std::vector<std::string> want = {"opening"};
  if (c.earns) want.push_back("earned");
  want.push_back("closed");  // a destroyed ad leaves the screen too
  EXPECT_EQ(events, want);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlatformPrimaryRewarded,
                         ::testing::Values(PlatformRewardCase{"RunsToTheEnd", false, false, true},
                                           PlatformRewardCase{"Skipped", true, false, false},
                                           PlatformRewardCase{"Destroyed", false, true, false}),
                         [](const auto& i) { return std::string(i.param.name); });

// Reads the overlay's own objects. Holding the ad keeps them on screen after the video ends, so
// the pointers found midway can be read again.
TEST_F(PlatformPrimaryAds, RewardedCountdownAndProgressFollowTheVideo) {
  auto ad = ads->primary().createRewarded("tra-test:rewarded");
  ad->load();
  ASSERT_TRUE(runUntil([&] { return ad->isLoaded(); }, 2));
  ads->holdAds(true);
  ad->show();
  runSeconds(1.5);  // of a 3 s video
  auto* fill = UiSystem::findPath("AdOverlay/FullScreen/Progress/Fill")->getComponent<RectTransform>();
  // The fill's right anchor is the fraction played: 1.5 of 3 s gives 0.5, and the tolerance of
  // 0.05 stands for 0.15 s.
  EXPECT_NEAR(fill->anchorMax.x, 0.5f, 0.05f);
  auto* cd = UiSystem::findPath("AdOverlay/FullScreen/Countdown")->getComponent<Text>();
  // 1.5 s remain, and the countdown must show this as 2.
  EXPECT_NE(cd->text.find("2"), std::string::npos) << cd->text;
  // Brings the total to 3.5 s, past the end of the video, so the bar is full and closing replaces
  // skipping.
  runSeconds(2);
  EXPECT_FLOAT_EQ(fill->anchorMax.x, 1);
  EXPECT_FALSE(UiSystem::findPath("AdOverlay/FullScreen/Skip")->activeInHierarchy());
  EXPECT_EQ(cd->text, "Reward earned");
  EXPECT_EQ(ads->pressClose(), "");
}

TEST_F(PlatformPrimaryAds, ListenerOfADestroyedComponentIsDropped) {
  GameObject* o = t.engine->createObject("Owner");
  auto* c = o->addComponent<AdsUpdateProbe>();
  auto b = ads->primary().createBanner("tra-test:b", BannerSize{320, 50}, BannerAnchor::Bottom);
  int calls = 0;
  // Passing the component ties the listener to its life; the lambda itself captures nothing of it.
  b->onLoaded.add(c, [&] { ++calls; });
  t.engine->world().destroy(o->ref());
  t.frames(1);
  b->load();
  runSeconds(0.5);
  // The load did succeed, so the silent counter means the listener was dropped and not that the
  // event was missing.
  EXPECT_TRUE(b->isLoaded());
  EXPECT_EQ(calls, 0);
}

TEST_F(PlatformPrimaryAds, TestDevicesAndTestUnitsGetTheTestLook) {
  auto& net = ads->primary();
  EXPECT_TRUE(net.createInterstitial("tra-test:x")->isTest());
  EXPECT_FALSE(net.createInterstitial("tra-unit:x")->isTest());
  net.setRequestConfiguration(PrimaryRequestConfig{{"device-1"}});
  EXPECT_EQ(net.requestConfiguration().testDeviceIds, std::vector<std::string>{"device-1"});
  // The same kind of unit id was not a test ad above; registering a test device changes the result
  // for an ad created afterwards.
  EXPECT_TRUE(net.createInterstitial("tra-unit:x")->isTest());
}

}  // namespace
}  // namespace tr::test

namespace tr::test {
namespace {

// One frame drains what was queued when it began. Work posted during the drain waits, so an action
// that keeps posting itself can't hold up a frame for ever.
TEST_F(PlatformPrimaryAds, MainThreadActionsRunInOrderAndOnePostedByAnActionWaitsAFrame) {
  std::vector<std::string> ran;
  auto& q = ads->mainThread();
  std::thread worker([&] {
    q.post([&] { ran.push_back("a"); });
    q.post([&] {
      ran.push_back("b");
      q.post([&] { ran.push_back("c"); });
    });
  });
  // Joining first means both posts are queued before any frame runs, and that the worker no longer
  // touches the queue.
  worker.join();
  EXPECT_TRUE(ran.empty());
  t.frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
  t.frames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
}  // namespace tr::test
