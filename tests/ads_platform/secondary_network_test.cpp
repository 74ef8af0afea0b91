/*
 * Checks the secondary ad network, which is addressed by placement names and reports to registered
 * listeners instead of per-ad handles. Most tests first bring the network up until the "video"
 * placement is ready, then clear the recorded notifications and compare what follows as an exact
 * ordered list. Showing a placement notifies nobody inside the call; the start, error and finish
 * notices arrive in later frames. A show that can't happen still ends with a finish, marked as
 * failed, so a caller waiting for the end is always answered in the cases tried here.
 */
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/reflect.h"

namespace tr::test {
namespace {

// Turns each notification into a line of text, so that one vector comparison checks kind,
// placement, result and order together.
class RecordingListener : public SecondaryListener {
 public:
  explicit RecordingListener(std::vector<std::string>& out) : out_(out) {}
  void onPlacementReady(const std::string& id) override { out_.push_back("ready " + id); }
  // Drops the error code and message, so tests see where an error falls in the order but not which
  // one it was.
  void onNetworkError(SecondaryError, const std::string&) override { out_.push_back("error"); }
  void onPlacementStart(const std::string& id) override { out_.push_back("start " + id); }
  void onPlacementFinish(const std::string& id, SecondaryShowResult r) override {
    out_.push_back("finish " + id + " " + secondaryShowResultName(r));
  }

 private:
  // A reference, not a copy: the vector must outlive the listener.
  std::vector<std::string>& out_;
};

// A listener that is a component, to check it is dropped once destroyed.
class AdsListenerComponent : public Component, public SecondaryListener {
 public:
  TR_COMPONENT(AdsListenerComponent)
  int finishes = 0;
  void onPlacementFinish(const std::string&, SecondaryShowResult) override { ++finishes; }
  static void reflect(TypeBuilder<AdsListenerComponent>&) {}
};
TR_REGISTER(AdsListenerComponent)

class PlatformSecondaryAds : public PlatformAdsFixture {
 protected:
  // Registers the listener before initialising, so that the first ready notice is recorded too.
  void startNetwork() {
    net().addListener(&listener);
    net().initialize("4000123", true);
    EXPECT_FALSE(net().isReady("video")) << "nothing is ready before initialisation";
    ASSERT_TRUE(runUntil([&] { return net().isReady("video"); }, 2));
    // One more frame lets the ready notice reach the listener before a test clears or compares the
    // list.
    t.frames(1);
  }
  SecondaryAdNetwork& net() { return ads->secondary(); }
  // Declared before the listener, which binds to it; members are built in this order and destroyed
  // in reverse.
  std::vector<std::string> heard;
  RecordingListener listener{heard};
};

TEST_F(PlatformSecondaryAds, InitialisesWithGameIdAndTestFlag) {
  startNetwork();
  EXPECT_TRUE(net().isInitialized());
  EXPECT_EQ(net().gameId(), "4000123");
  EXPECT_TRUE(net().testMode());
  EXPECT_EQ(heard, std::vector<std::string>{"ready video"});
}

TEST_F(PlatformSecondaryAds, ShownPlacementStartsAndFinishesAfterItsVideo) {
  startNetwork();
  heard.clear();
  net().show("video");
  EXPECT_TRUE(heard.empty()) << "no notification inside show()";
  EXPECT_FALSE(net().isReady("video")) << "a placement on screen is not ready";
  t.frames(1);
  EXPECT_EQ(heard, std::vector<std::string>{"start video"});
  // Waits for the second notice, the finish after the start; 6 s leaves room for the whole video.
  ASSERT_TRUE(runUntil([&] { return heard.size() == 2; }, 6));
  EXPECT_EQ(heard[1], "finish video finished");
  EXPECT_TRUE(runUntil([&] { return net().isReady("video"); }, 2)) << "the placement loads again";
}

TEST_F(PlatformSecondaryAds, SkipFinishesSkippedAndAFailedShowFinishesFailed) {
  startNetwork();
  heard.clear();
  ads->holdAds(true);
  net().show("video");
  // Past the skip delay of the test simulation; the hold keeps the ad from closing by itself
  // meanwhile.
  runSeconds(1.1);
  EXPECT_EQ(ads->pressSkip(), "");
  t.frames(1);
  EXPECT_EQ(heard.back(), "finish video skipped");

  AdSimConfig sim = AdSimConfig::forTests();
  sim.secondary.showFails = AdFillRule::only({"broken"});
  ads->setSim(sim);
  // The placement loads and reports ready as usual; the failure comes when it is shown.
  ASSERT_TRUE(runUntil([&] { return net().isReady("broken"); }, 2));
  heard.clear();
  net().show("broken");
  t.frames(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"error", "finish broken failed"}));
}

TEST_F(PlatformSecondaryAds, PlacementContentCallsItsFinishCallbackAfterTheListeners) {
  startNetwork();
  heard.clear();
  PlacementContent c = net().placementContent("video");
  ASSERT_TRUE(c.isShowableAd());
  c.show([&](SecondaryShowResult r) { heard.push_back(std::string("callback ") + secondaryShowResultName(r)); });
  // Three entries are expected, the two listener notices and then the callback, and the comparison
  // below fixes their order.
  ASSERT_TRUE(runUntil([&] { return heard.size() == 3; }, 6));
  EXPECT_EQ(heard, (std::vector<std::string>{"start video", "finish video finished", "callback finished"}));

  // Content of a placement that does not fill is not showable; its show fails.
  AdSimConfig sim = AdSimConfig::forTests();
  sim.secondary.fill = AdFillRule::only({"video"});
  ads->setSim(sim);
  PlacementContent none = net().placementContent("image");
  EXPECT_FALSE(none.isShowableAd());
  // Starts as the opposite result, so that Failed can only come from the callback having run.
  SecondaryShowResult got = SecondaryShowResult::Finished;
  none.show([&](SecondaryShowResult r) { got = r; });
  t.frames(1);
  EXPECT_EQ(got, SecondaryShowResult::Failed);
}

TEST_F(PlatformSecondaryAds, RemovedAndDestroyedListenersHearNothing) {
  startNetwork();
  GameObject* o = t.engine->createObject("L");
  auto* comp = o->addComponent<AdsListenerComponent>();
  net().addListener(comp);
  net().removeListener(&listener);
  // The recorder is gone, leaving the component. Destroying its object must then remove it without
  // a call to removeListener.
  EXPECT_EQ(net().listenerCount(), 1u);
  t.engine->world().destroy(o->ref());
  t.frames(1);
  EXPECT_EQ(net().listenerCount(), 0u);
  heard.clear();
  // A whole show runs with no listener registered.
  net().show("video");
  runSeconds(5);
  EXPECT_TRUE(heard.empty());
}

TEST_F(PlatformSecondaryAds, MetadataIsRecordedInOrder) {
  AdMetadata m("gdpr");
  m.set("consent", "true");
  net().setMetadata(m);
  AdMetadata w("gdpr");
  w.set("consent", "false");
  net().setMetadata(w);
  EXPECT_EQ(net().metadataLog(),
            (std::vector<MetadataRecord>{{"gdpr", "consent", "true"}, {"gdpr", "consent", "false"}}));
  // The log keeps both entries for the same key, while a lookup gives the latest, here "false".
  EXPECT_EQ(net().metadataValue("gdpr", "consent"), "false");
}

TEST_F(PlatformSecondaryAds, InitialisationThatNeverCompletesLeavesEveryPlacementUnready) {
  AdSimConfig sim = AdSimConfig::forTests();
  sim.secondary.initCompletes = false;
  ads->setSim(sim);
  net().addListener(&listener);
  net().initialize("4000123", false);
  runSeconds(2);
  EXPECT_FALSE(net().isInitialized());
  EXPECT_FALSE(net().isReady("video"));
  net().show("video");
  t.frames(1);
  // A show before initialisation is answered like any failed show, with the error first and then
  // the finish.
  EXPECT_EQ(heard, (std::vector<std::string>{"error", "finish video failed"}));
}

}  // namespace
}  // namespace tr::test
