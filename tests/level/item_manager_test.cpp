// The level's coin display: mirroring "Coins", adding pickups and the
// periodic store that must not undo a change made by someone else.
#include <gtest/gtest.h>

#include "level/ItemManager.h"
#include "platform/core/engine.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/graphic.h"
#include "state/pref_keys.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

// Changes "Coins" in its update, after the ItemManager's (it is created
// later), the frame the periodic store runs in.
class CoinBumper : public Component {
 public:
  TR_COMPONENT(CoinBumper)
  int bumps = 0;
  void update() override {
    Prefs::addInt(keys::Coins, 1);
    ++bumps;
  }
  static void reflect(TypeBuilder<CoinBumper>&) {}
};

class ItemManagerTest : public ::testing::Test {
 protected:
  void make() {
    GameObject* o = t.engine->createObject("Items");
    label = o->addComponent<Text>();
    items = o->addComponent<ItemManager>();
    items->ScoreText = label;
  }
  TestEngine t;
  ItemManager* items = nullptr;
  Text* label = nullptr;
};

TEST_F(ItemManagerTest, MirrorsCoinsEveryFrame) {
  Prefs::setInt(keys::Coins, 40);
  make();
  t.frames(1);
  EXPECT_EQ(items->TotalScore, 40);
  EXPECT_EQ(label->text, "40");
  Prefs::setInt(keys::Coins, 540);  // a rewarded video elsewhere
  t.frames(1);
  EXPECT_EQ(label->text, "540");
}

TEST_F(ItemManagerTest, AddScoreStoresAndShowsAtOnce) {
  Prefs::setInt(keys::Coins, 10);
  make();
  t.frames(1);
  items->AddScore(100);
  EXPECT_EQ(Prefs::getInt(keys::Coins), 110);
  EXPECT_EQ(label->text, "110");
}

TEST_F(ItemManagerTest, APickupBeforeTheFirstFrameAddsToTheStoredBalance) {
  Prefs::setInt(keys::Coins, 900);
  make();
  items->AddScore(100);  // a coin under the spawn point, in the first physics step
  EXPECT_EQ(Prefs::getInt(keys::Coins), 1000);
}

TEST_F(ItemManagerTest, ThePeriodicStoreNeverUndoesAnOutsideChange) {
  Prefs::setInt(keys::Coins, 0);
  make();
  auto* bumper = t.engine->createObject("Bumper")->addComponent<CoinBumper>();
  t.frames(400);  // two periodic stores
  EXPECT_EQ(Prefs::getInt(keys::Coins), bumper->bumps);
}

}  // namespace
}  // namespace tr::test
