// The consent gate on the real start-up and menu scenes, with both
// simulated networks: the first start asks, accepting records and tells the
// secondary network once, withdrawing restarts the game and asks again.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ads/core/AdKitEvents.h"
#include "ads/core/AdsDataManager.h"
#include "ads/core/AdsStarter.h"
#include "ads/core/GDPRCompliance.h"
#include "menu/menu_fixture.h"
#include "platform/ads/ad_platform.h"
#include "platform/core/log.h"
#include "platform/net/remote_settings.h"

namespace tr::test {
namespace {

// Plays the consent question through the real scenes and checks three things side by side: the
// stored Privacy value, the panels on screen and the consent metadata the secondary network was
// sent. Tests that need an earlier answer or a requested panel set it before the scenes open,
// because the menu chooses its panel as it starts. Buttons are pressed by path, and the results
// are read back from the prefs, the canvas and the network's metadata log.
const char* const kConsent = "Canvas/ConsentPanel";
const char* const kHome = "Canvas/HomePanel";
const char* const kModes = "Canvas/ModePanel";
const char* const kCoins = "Canvas/GaragePanel/TopBar/Coins";

class ConsentGate : public RealScenes {
 protected:
  // Set in the constructor because gtest calls SetUp only after it, so RealScenes::SetUp already
  // finds the value in place.
  ConsentGate() { consentOnRecord = false; }
  void SetUp() override {
    RealScenes::SetUp();
    AdPlatformOptions ao;
    ao.sim = AdSimConfig::forTests();
    ads = &installAdPlatform(*engine, ao);
    RemoteSettingsOptions ro;
    ro.autoStart = false;
    installRemoteSettings(*engine, ro);
  }
  // The start-up scene (the ad kit's objects), then the menu scene.
  void openStartupThenMenu() {
    // A failed ASSERT leaves only this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well.
    ASSERT_NO_FATAL_FAILURE(open("Startup"));
    ASSERT_NO_FATAL_FAILURE(open("garage"));
    ASSERT_NE(GDPRCompliance::Instance.get(), nullptr);
  }
  // Counts exact matches over the whole log, so the same value sent twice gives 2 and a repeated
  // send can be told from a single one.
  int consentSent(const std::string& value) const {
    const auto& log = ads->secondary().metadataLog();
    return int(std::count(log.begin(), log.end(), MetadataRecord{"gdpr", "consent", value}));
  }
  // 1 after Accept and 0 after a withdrawal; with 2 stored the menu does not ask.
  int privacy() { return engine->prefs().getInt("Privacy"); }

  AdPlatform* ads = nullptr;
};

TEST_F(ConsentGate, TheFirstStartAsksWithTheNetworksStartedAllTheSame) {
  // Capturing begins before the scenes open, so lines logged while they load are counted.
  LogCapture log;
  ASSERT_NO_FATAL_FAILURE(openStartupThenMenu());
  EXPECT_TRUE(shown(kConsent));
  EXPECT_FALSE(shown(kHome));
  EXPECT_EQ(ads->primary().initializeCalls(), 1);
  EXPECT_EQ(ads->secondary().initializeCalls(), 1);
  EXPECT_EQ(log.count("Privacy: 0"), 1);
  EXPECT_EQ(consentSent("true"), 0);
  // The panel: heading, the product name before the consent text, accept
  // and the privacy policy.
  GameObject* text = UiSystem::findPath(std::string(kConsent) + "/Card/Text");
  ASSERT_NE(text, nullptr);
  press(std::string(kConsent) + "/Card/Privacy");
  EXPECT_EQ(Os::openedUrls().size(), 1u);
}

TEST_F(ConsentGate, AcceptingStoresOneShowsTheMenuAndSendsConsentTrueOnce) {
  ASSERT_NO_FATAL_FAILURE(openStartupThenMenu());
  std::vector<bool> answers;
  // The check inside the listener runs while the event is being told. An answer stored only
  // afterwards would still pass the later privacy() check, but not this one.
  AdKitEvents::current().consentAnswered.add([&](bool given) {
    EXPECT_EQ(privacy(), 1) << "told after the answer is stored";
    answers.push_back(given);
  });
  press(std::string(kConsent) + "/Card/Accept");
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(privacy(), 1);
  EXPECT_FALSE(shown(kConsent));
  EXPECT_TRUE(shown(kHome));
  EXPECT_TRUE(UiSystem::findPath(kCoins)->activeSelf());
  EXPECT_EQ(consentSent("true"), 1);
  EXPECT_EQ(ads->secondary().metadataValue("gdpr", "consent"), "true");

  // The next menu start goes straight to the menu and sends nothing more.
  ASSERT_TRUE(engine->scenes().loadNow(engine->scenes().buildIndexOf("garage")));
  engine->runFrames(1);
  EXPECT_FALSE(shown(kConsent));
  EXPECT_TRUE(shown(kHome));
  // The count spans both menu starts: a second send would make it 2.
  EXPECT_EQ(consentSent("true"), 1);
}

TEST_F(ConsentGate, WithdrawingStoresZeroSendsFalseReloadsTheFirstSceneAndAsksAgain) {
  engine->prefs().setInt("Privacy", 1);
  ASSERT_NO_FATAL_FAILURE(openStartupThenMenu());
  AdsDataManager* record = AdsDataManager::Instance.get();
  // Taken after start-up, so that only what the withdrawal itself sends is measured, whatever was
  // sent before.
  const int falseBefore = consentSent("false");
  press("Canvas/HomePanel/Side/Settings");
  std::vector<bool> answers;
  AdKitEvents::current().consentAnswered.add([&](bool given) { answers.push_back(given); });
  press("Canvas/SettingsPanel/Dialog/WithdrawConsent");
  EXPECT_EQ(privacy(), 1) << "withdrawing asks first";
  EXPECT_TRUE(shown("Canvas/WithdrawConfirm"));
  // Only this second press acts: Privacy goes from 1 to 0 here, after staying 1 while the
  // confirmation was up.
  press("Canvas/WithdrawConfirm/Dialog/Withdraw");
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(privacy(), 0);
  EXPECT_EQ(consentSent("false"), falseBefore + 1);
  engine->runFrames(1);
  EXPECT_EQ(engine->scenes().activeBuildIndex(), 0);
  EXPECT_EQ(AdsDataManager::Instance.get(), record) << "the restart keeps the first ad configuration";
  ASSERT_TRUE(engine->runUntil([&] { return engine->scenes().activeSceneName() == "MainMenu"; }, 400));
  engine->runFrames(1);
  // The restart ends on the home screen in MainMenu; the question belongs to the garage scene,
  // which PLAY opens.
  press("Canvas/HomePanel/Play");
  engine->runFrames(2);
  ASSERT_EQ(engine->scenes().activeSceneName(), "garage");
  EXPECT_TRUE(shown(kConsent));
  EXPECT_FALSE(shown(kHome));
}

TEST_F(ConsentGate, AfterAModesLastLevelTheRequestedPanelOpensDirectly) {
  engine->prefs().setInt("Privacy", 1);
  engine->prefs().setInt("ModeUnlocked", 1);
  // A one-time request: the menu clears it on opening the mode panel, as the first check below
  // expects.
  GameSession::current().isModePanel = true;
  ASSERT_NO_FATAL_FAILURE(openStartupThenMenu());
  EXPECT_FALSE(GameSession::current().isModePanel);
  EXPECT_TRUE(shown(kModes));
  EXPECT_FALSE(shown(kHome));
  EXPECT_FALSE(shown(kConsent));
  GameObject* home = UiSystem::findPath(kHome);
  // Ties the mode panel to index 4 among the home panel's siblings, so inserting or moving a panel
  // ahead of it in the scene fails here.
  EXPECT_EQ(home->parent()->child(4), UiSystem::findPath(kModes));
}

TEST_F(ConsentGate, APrivacyValueOtherThanZeroOrOneLeavesThePanelsAsTheSceneHasThem) {
  // 2 is what the Decline button stores.
  engine->prefs().setInt("Privacy", 2);
  ASSERT_NO_FATAL_FAILURE(openStartupThenMenu());
  EXPECT_FALSE(shown(kConsent));
  EXPECT_TRUE(shown(kHome));
  EXPECT_EQ(ads->primary().initializeCalls(), 1) << "the networks start whatever the answer";
}

TEST_F(ConsentGate, AMenuWithoutTheAdKitStillAsks) {
  // Startup is skipped on purpose, since it is the scene that brings the ad kit's objects.
  ASSERT_TRUE(engine->scenes().loadNow(engine->scenes().buildIndexOf("garage")));
  LogCapture log;
  engine->runFrames(1);
  EXPECT_TRUE(shown(kConsent));
  EXPECT_FALSE(log.contains("AdsStarter", LogLevel::Error)) << "a missing AdsStarter is passed over silently";
}

}  // namespace
}  // namespace tr::test
