// DozenVideoManager: the current step from "WatchedVideos", one enabled
// button, the step forward and the close of the offer after step 17.
#include <gtest/gtest.h>
#include "state/game_session.h"

#include "ads/rewarded/DozenVideoManager.h"
#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "state/pref_keys.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

// Runs the offer in a small scene of its own and compares three places that hold the step: the
// session, the stored preference and the enabled button. load stores a step, builds the scene and
// keeps a pointer to the manager; the tests then call DozenReward directly, with no ad involved.
// Session and Instance are static state, so they are reset around each test.
class DozenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DozenVideoManager::Instance.reset();
    GameSession::current().watchedVideos = 0;
  }
  void TearDown() override {
    DozenVideoManager::Instance.reset();
    GameSession::current().watchedVideos = 0;
  }
  void load(int stored) {
    // Stored before the scene loads, because the manager takes its starting step from the
    // preference.
    Prefs::setInt(keys::WatchedVideos, stored);
    nlohmann::json objects = nlohmann::json::array();
    nlohmann::json refs = nlohmann::json::array();
    // Eighteen buttons give the indices 0 to 17, so step 17 is the last one with a button. A
    // reference such as @Step5#Button names the object and then its component.
    for (int i = 0; i < 18; ++i) {
      objects.push_back({{"name", "Step" + std::to_string(i)}, {"components", {{{"type", "Button"}}}}});
      refs.push_back("@Step" + std::to_string(i) + "#Button");
    }
    objects.push_back({{"name", "Offer"}, {"components", {{{"type", "DozenVideoManager"}, {"rewardedVideoButtons", refs}}}}});
    t.writeScene("Offer", {{"name", "Offer"}, {"objects", objects}});
    t.setScenes({"Offer"});
    ASSERT_TRUE(t.engine->scenes().loadNow(0));
    t.frames(1);
    offer = DozenVideoManager::Instance.get();
    ASSERT_TRUE(offer);
  }
  // The indices of the interactable buttons.
  std::vector<int> enabled() const {
    std::vector<int> on;
    // Indices are collected in ascending order, so comparing with a one-element vector proves both
    // that this button is on and that the others are off.
    for (size_t i = 0; i < offer->rewardedVideoButtons.size(); ++i)
      if (offer->rewardedVideoButtons[i]->interactable) on.push_back(int(i));
    return on;
  }

  TestEngine t;
  DozenVideoManager* offer = nullptr;
};

TEST_F(DozenTest, StartsAtTheStoredStepWithOnlyItsButtonEnabled) {
  load(5);
  EXPECT_EQ(GameSession::current().watchedVideos, 5);
  EXPECT_EQ(enabled(), std::vector<int>{5});
}

TEST_F(DozenTest, AnAbsentKeyStartsAtStepZero) {
  // load would write the key, so this test builds its scene by hand; one button is enough for step
  // 0.
  ASSERT_FALSE(t.engine->prefs().has(keys::WatchedVideos));
  nlohmann::json objects = {{{"name", "Step0"}, {"components", {{{"type", "Button"}}}}},
                            {{"name", "Offer"},
                             {"components", {{{"type", "DozenVideoManager"}, {"rewardedVideoButtons", {"@Step0#Button"}}}}}}};
  t.writeScene("Offer", {{"name", "Offer"}, {"objects", objects}});
  t.setScenes({"Offer"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  t.frames(1);
  EXPECT_EQ(GameSession::current().watchedVideos, 0);
  EXPECT_TRUE(DozenVideoManager::Instance->rewardedVideoButtons[0]->interactable);
}

TEST_F(DozenTest, EachRewardMovesOneStepAndStoresIt) {
  load(0);
  offer->DozenReward();
  EXPECT_EQ(GameSession::current().watchedVideos, 1);
  EXPECT_EQ(Prefs::getInt(keys::WatchedVideos), 1);
  EXPECT_EQ(enabled(), std::vector<int>{1});
}

TEST_F(DozenTest, AtStep16TheRewardOpensTheLastStep) {
  // The last ordinary step forward: 16 becomes 17 and is stored, and the offer does not close yet.
  load(16);
  offer->DozenReward();
  EXPECT_EQ(GameSession::current().watchedVideos, 17);
  EXPECT_EQ(Prefs::getInt(keys::WatchedVideos), 17);
  EXPECT_EQ(enabled(), std::vector<int>{17});
}

TEST_F(DozenTest, AtStep17TheRewardClosesTheOfferAndTheNextRunStartsAgain) {
  load(17);
  offer->DozenReward();
  EXPECT_EQ(Prefs::getInt(keys::WatchedVideos), 0);
  EXPECT_EQ(GameSession::current().watchedVideos, 17) << "the step in memory stays";
  EXPECT_EQ(enabled(), std::vector<int>{17}) << "and so do the buttons";
  // A second reward on the closed offer must not move on to 18 or store 17 again; the preference
  // stays at 0.
  offer->DozenReward();
  EXPECT_EQ(Prefs::getInt(keys::WatchedVideos), 0);

  // Loading the scene again stands for the next run: the step is read from the stored 0, replacing
  // the 17 still in memory.
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  t.frames(1);
  // Fetched again, since the pointer from before the reload may no longer be the current manager.
  offer = DozenVideoManager::Instance.get();
  EXPECT_EQ(GameSession::current().watchedVideos, 0);
  EXPECT_EQ(enabled(), std::vector<int>{0});
}

TEST_F(DozenTest, AStepOutsideTheOfferDoesNothing) {
  // 25 lies past the last index 17. It is taken over as it is, not clamped or reset, so no button
  // matches and a reward leaves both copies at 25.
  load(25);
  EXPECT_TRUE(enabled().empty());
  offer->DozenReward();
  EXPECT_EQ(GameSession::current().watchedVideos, 25);
  EXPECT_EQ(Prefs::getInt(keys::WatchedVideos), 25);
}

}  // namespace
}  // namespace tr::test
