// The coin counter follows "Coins" as others change it: a rise shows "+N"
// beside it (rises in quick succession add up) and counts in when asked to,
// a spend shows at once.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/graphic.h"
#include "state/CoinBalanceLabel.h"
#include "state/pref_keys.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

struct CounterCase {
  const char* name;
  int start;
  // Must hold at least one value, since the test reads the last one as the final balance.
  std::vector<int> changes;  // each stored 0.1 s after the one before
  float countSeconds;
  double look;             // seconds after the last change
  int shownThen;           // -1: anywhere strictly between start and the end
  const char* gainThen;    // "" = "+N" hidden
};

class CoinCounterTest : public ::testing::TestWithParam<CounterCase> {
 protected:
  TestEngine t;
};

TEST_P(CoinCounterTest, FollowsTheStoredBalance) {
  const CounterCase& c = GetParam();
  // Stored before the scene loads, so the label opens on this balance and has no rise to announce.
  Prefs::setInt(keys::Coins, c.start);
  t.writeScene("S", {{"name", "S"},
                     {"objects",
                      {{{"name", "Counter"},
                        {"components",
                         {{{"type", "CoinBalanceLabel"},
                           {"amount", "@Counter/Amount#Text"},
                           {"gain", "@Counter/Gain"},
                           {"countSeconds", c.countSeconds}}}},
                        {"children",
                         {{{"name", "Amount"}, {"components", {{{"type", "Text"}}}}},
                          {{"name", "Gain"}, {"components", {{{"type", "Text"}}}}}}}}}}});
  t.setScenes({"S"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  t.frames(1);
  GameObject* counter = t.world().find("Counter");
  ASSERT_TRUE(counter);
  auto* label = counter->getComponent<CoinBalanceLabel>();
  GameObject* gain = counter->findChild("Gain");
  EXPECT_EQ(label->shown(), c.start);
  EXPECT_FALSE(gain->activeSelf()) << "nothing to announce when the screen opens";
  for (int v : c.changes) {
    Prefs::setInt(keys::Coins, v);
    t.frames(5);
  }
  // The loop above already ran five frames after the last change, so they come off here; adding
  // 0.5 rounds to the nearest frame. A look of 0.6 is 30 frames, 25 of them run here, and 0.1
  // leaves none. This relies on a frame step of 0.02 s, and look must not be below 0.1.
  t.frames(int(c.look / 0.02 + 0.5) - 5);
  int end = c.changes.back();
  // Midway through a count only the bounds are checked, which leaves the shape of the count free
  // to change.
  if (c.shownThen < 0) {
    EXPECT_GT(label->shown(), c.start);
    EXPECT_LT(label->shown(), end);
  } else {
    EXPECT_EQ(label->shown(), c.shownThen);
  }
  EXPECT_EQ(counter->findChild("Amount")->getComponent<Text>()->text, std::to_string(label->shown()));
  // The target is the full new balance even while the shown number is still on its way there.
  EXPECT_EQ(label->target(), end);
  EXPECT_EQ(gain->activeSelf(), *c.gainThen != 0);
  if (*c.gainThen) {
    EXPECT_EQ(gain->getComponent<Text>()->text, c.gainThen);
  }
}

// The two 100 to 670 rows look at the same 1.2 s count from both sides: at 0.6 s it is under way,
// at 1.4 s it has ended on 670. In the 0, 100, 200 row the second rise comes 0.1 s after the
// first, so the gain reads "+200", not "+100". Each name becomes part of a test name, so it must
// be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Changes, CoinCounterTest,
    ::testing::Values(CounterCase{"AVideosGrantShowsAtOnceWithItsGain", 100, {600}, 0, 0.1, 600, "+500"},
                      CounterCase{"TheGainGoesAfterAMoment", 100, {600}, 0, 2.0, 600, ""},
                      CounterCase{"RisesInARowAddUp", 0, {100, 200}, 0, 0.1, 200, "+200"},
                      CounterCase{"ARewardCountsIn", 100, {670}, 1.2f, 0.6, -1, "+570"},
                      CounterCase{"TheCountEndsOnTheBalance", 100, {670}, 1.2f, 1.4, 670, "+570"},
                      CounterCase{"ASpendShowsAtOnce", 1500, {1000}, 1.2f, 0.1, 1000, ""}),
    [](const ::testing::TestParamInfo<CounterCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace tr::test
