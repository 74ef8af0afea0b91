// Panels that fire their placement as they are shown or hidden, and the
// object that freezes the game while a full-screen ad stands.
#include "ad_kit_fixture.h"
#include "state/game_session.h"
#include "ads/core/AdPace.h"
#include "ads/core/AdStopGame.h"
#include "ads/core/PanelAdsController.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"

namespace tr::test {
namespace {

class PanelAds : public AdKitTest {
 protected:
  void SetUp() override {
    AdKitTest::SetUp();
    AdSimConfig sim = AdSimConfig::forTests();
    sim.secondary.fill = AdFillRule::only({"video"});
    sim.primary.initDelaySeconds = primaryInitDelay;
    platform->setSim(sim);
    nlohmann::json cfg = fullConfig();
    cfg["SplashLoadingAdsOnOff"] = false;
    for (const char* k : {"FailAdsOnOff", "PauseAdsOnOff", "CompleteAdsOnOff", "LevelLoadingAdsOnOff", "ExitAdsOnOff"})
      cfg[k] = true;
    for (const char* k : {"FailAds", "PauseAds", "CompleteAds", "LevelLoadingAds", "ExitAds"}) cfg[k] = "Z";
    ASSERT_NO_FATAL_FAILURE(loadKit(cfg));
    starter().InitAds();
    ASSERT_TRUE(awaitPrimaryReport()) << "the primary network never reported its start";
    ASSERT_TRUE(until([&] { return platform->secondary().isReady("video"); }));
    ASSERT_TRUE(GameSession::current().isAdsInit);
  }
  // Wall-clock seconds the primary network takes to report its start.
  double primaryInitDelay = 0;
  GameObject* panel(PanelType type, ShowStatus status, bool active) {
    GameObject* p = te->engine->createObject("Panel");
    p->setActive(active);
    auto* c = p->addComponent<PanelAdsController>();
    c->panelType = type;
    c->showStatus = status;
    return p;
  }
  // Placement shows that reached the secondary network, after the ad closed.
  size_t shows() {
    frames(3);
    size_t n = watcher.started.size();
    if (platform->fullScreenAdShowing()) {
      until([&] { return platform->pressSkip().empty() || platform->pressClose().empty(); });
      until([&] { return !platform->fullScreenAdShowing(); });
      until([&] { return platform->secondary().isReady("video"); });
    }
    return n;
  }
};

TEST_F(PanelAds, OnPanelShownFiresWhenThePanelIsSwitchedOnEachTime) {
  GameObject* p = panel(PanelType::Fail, ShowStatus::OnPanelShown, false);
  EXPECT_EQ(shows(), 0u);
  p->setActive(true);
  EXPECT_EQ(shows(), 1u);
  p->setActive(false);
  EXPECT_EQ(shows(), 1u) << "hiding it does nothing";
  p->setActive(true);
  EXPECT_EQ(shows(), 2u) << "a panel shown twice tries twice";
}

// A panel opened under the player's finger or key (the tap on pause, Esc)
// shows its interstitial only once the hands have been off for a moment,
// and not at all when the player closes the panel first; with the hands
// off it shows at once.
class PanelAdsUnderAFinger : public PanelAds {
 protected:
  void SetUp() override {
    PanelAds::SetUp();
    config().gameObject().addComponent<AdPace>();
    ASSERT_NE(livePace(), nullptr);
  }
  void TearDown() override {
    Input::reset();
    PanelAds::TearDown();
  }
  // Frames as the window's backend runs them: each one spends the last
  // frame's edges (a press that began, a key let go).
  void step(double seconds) {
    for (int i = 0; i < int(seconds / 0.02 + 0.5); ++i) {
      frames(1);
      Input::beginFrame();
    }
  }
  bool adUp() const { return platform->fullScreenAdShowing(); }
};

TEST_F(PanelAdsUnderAFinger, TheAdWaitsForTheHandsOffAndDropsWhenThePanelCloses) {
  struct Hand {
    const char* what;
    std::function<void(bool)> hold;
  };
  const Hand hands[] = {{"a finger", [](bool down) { Input::setPointer({400, 300}, down); }},
                        {"the Esc key", [](bool down) { Input::setKey(Key::Escape, down); }}};
  for (const Hand& h : hands) {
    SCOPED_TRACE(h.what);
    GameObject* p = panel(PanelType::Pause, ShowStatus::OnPanelShown, false);
    h.hold(true);
    step(0.1);
    p->setActive(true);  // the pause opened by the press
    step(0.3);
    EXPECT_FALSE(adUp()) << "held";
    h.hold(false);
    step(AdPace::kHandsOffSeconds - 0.2);
    EXPECT_FALSE(adUp()) << "just let go";
    step(0.4);
    EXPECT_TRUE(adUp()) << "hands off for a moment, the panel still open";
    EXPECT_EQ(shows(), 1u);
    watcher.started.clear();
    // Pressed, let go, and the panel closed (RESUME) within the moment.
    p->setActive(false);
    h.hold(true);
    p->setActive(true);
    step(0.1);
    h.hold(false);
    step(0.2);
    p->setActive(false);
    step(1);
    EXPECT_FALSE(adUp()) << "the player went on before the ad could come up";
    EXPECT_EQ(shows(), 0u);
    // Hands off: at once.
    p->setActive(true);
    frames(1);
    EXPECT_TRUE(adUp());
    EXPECT_EQ(shows(), 1u);
    watcher.started.clear();
    p->setActive(false);
  }
}

TEST_F(PanelAds, OnPanelHiddenDoesNothingWhenShownAndFiresWhenHidden) {
  GameObject* p = panel(PanelType::Pause, ShowStatus::OnPanelHidden, false);
  p->setActive(true);
  EXPECT_EQ(shows(), 0u);
  p->setActive(false);
  EXPECT_EQ(shows(), 1u);
}

// Every line a capture holds, for a failure message.
std::string linesOf(const LogCapture& log) {
  std::string all;
  for (auto& l : log.lines()) all += "\n  " + l.context + ": " + l.message;
  return all;
}

TEST_F(PanelAds, APanelTypeOutsideTheTableDoesNothingAndAMissingControllerIsLogged) {
  GameObject* p = panel(PanelType(9), ShowStatus::OnPanelShown, false);
  LogCapture log;
  p->setActive(true);
  EXPECT_EQ(shows(), 0u);
  EXPECT_TRUE(log.lines().empty()) << linesOf(log);

  ASSERT_TRUE(AdsController::Instance);
  te->world().destroy(AdsController::Instance->gameObject().ref());
  frames(1);
  GameObject* q = panel(PanelType::Fail, ShowStatus::OnPanelShown, false);
  q->setActive(true);
  EXPECT_TRUE(log.contains("no AdsController is registered", LogLevel::Error));
  bool fromPanel = false;
  for (auto& l : log.lines()) fromPanel |= l.context.find("PanelAdsController") != std::string::npos;
  EXPECT_TRUE(fromPanel);
}

// The primary network reporting its start a good while after the secondary
// video is ready, as a worker thread held back by a busy machine does.
class PanelAdsSlowPrimaryStart : public PanelAds {
 protected:
  PanelAdsSlowPrimaryStart() { primaryInitDelay = 0.1; }
};

TEST_F(PanelAdsSlowPrimaryStart, APanelMeetsBothNetworksStartedAndAQuietLog) {
  EXPECT_TRUE(GameSession::current().isAdsInit);
  EXPECT_EQ(platform->mainThread().pending(), 0u) << "nothing of the start is left to arrive";
  EXPECT_TRUE(config().smallBanner) << "with the consent answer on record the requests are made at once";
  GameObject* p = panel(PanelType(9), ShowStatus::OnPanelShown, false);
  LogCapture log;
  p->setActive(true);
  EXPECT_EQ(shows(), 0u);
  EXPECT_TRUE(log.lines().empty()) << linesOf(log);
}

TEST_F(AdKitTest, AdStopGameFreezesTimeAndAudioHidesTheBannersAndGivesThemBack) {
  ASSERT_NO_FATAL_FAILURE(loadKit(fullConfig()));
  ASSERT_NO_FATAL_FAILURE(startAndLoad());
  ASSERT_TRUE(until([&] { return config().adaptiveBanner->isVisible(); }));
  config().smallBanner->show();
  struct Before {
    float scale;
    bool paused;
  };
  for (Before before : {Before{1.f, false}, Before{0.25f, true}}) {
    te->engine->time().setTimeScale(before.scale);
    AudioListener::setPause(before.paused);
    GameObject* ad = te->engine->createObject("Ad");
    ad->addComponent<AdStopGame>();
    frames(1);
    EXPECT_EQ(te->engine->time().timeScale(), 0.f);
    EXPECT_TRUE(AudioListener::pause());
    for (BannerHandle* b : {&config().smallBanner, &config().mediumBanner, &config().largeBanner, &config().adaptiveBanner})
      EXPECT_FALSE((*b)->isShown());
    double t = te->engine->time().time();
    frames(10);
    EXPECT_EQ(te->engine->time().time(), t) << "the level does not go on under the ad";
    ObjectRef ref = ad->ref();
    ad->setActive(false);
    EXPECT_EQ(te->engine->time().timeScale(), before.scale);
    EXPECT_EQ(AudioListener::pause(), before.paused);
    frames(1);
    EXPECT_FALSE(ref) << "each ad object acts once";
  }
}

TEST_F(AdKitTest, AdStopGameWithoutAnAdConfigurationStillFreezes) {
  GameObject* ad = te->engine->createObject("Ad");
  ad->addComponent<AdStopGame>();
  frames(1);
  EXPECT_EQ(te->engine->time().timeScale(), 0.f);
  EXPECT_TRUE(AudioListener::pause());
  ad->setActive(false);
  EXPECT_EQ(te->engine->time().timeScale(), 1.f);
  EXPECT_FALSE(AudioListener::pause());
}

TEST_F(AdKitTest, AnInterstitialShownByAPlacementFreezesTheGameUntilItCloses) {
  nlohmann::json cfg = fullConfig();
  cfg["CompleteAdsOnOff"] = true;
  cfg["CompleteAds"] = "AZ";
  ASSERT_NO_FATAL_FAILURE(loadKit(cfg));
  ASSERT_NO_FATAL_FAILURE(startAndLoad());
  controller().ShowCompleteAds();
  ASSERT_TRUE(until([&] { return platform->fullScreenAdShowing(); }));
  frames(2);
  EXPECT_EQ(te->engine->time().timeScale(), 0.f);
  EXPECT_TRUE(AudioListener::pause());
  ASSERT_TRUE(until([&] { return platform->pressClose().empty(); }));
  ASSERT_TRUE(until([&] { return !platform->fullScreenAdShowing(); }));
  frames(2);
  EXPECT_EQ(te->engine->time().timeScale(), 1.f);
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_TRUE(te->world().findObjectsOfType<AdStopGame>(true).empty());
}

}  // namespace
}  // namespace tr::test
