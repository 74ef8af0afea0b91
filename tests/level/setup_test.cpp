// Level set-up: which car, which level object, where the car starts, the
// coin groups, the level label, and the mended out-of-range choices.
#include "level/GameManager.h"
#include "state/game_session.h"
#include "level/ItemManager.h"
#include "level/level_fixture.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/ui/graphic.h"

namespace tr::test {
namespace {

class SetUpTest : public LevelFixture {};

// Gives the first root object of the active scene whose name begins with "TestLevel", or null when
// there is none. Tests that expect a level assert on the result before using it, while the test
// for modes 2 and 3 takes null as proof that nothing was copied.
GameObject* copiedLevel(World& w) {
  for (GameObject* r : w.roots(Engine::current()->scenes().activeScene()))
    if (r->name().starts_with("TestLevel")) return r;
  return nullptr;
}

TEST_F(SetUpTest, CreationAndStartResetTimeAudioFlagsAndPause) {
  // Each value is set to the opposite of what is expected after load(), so a pass shows that
  // loading reset it and not that it was at its default.
  Time::current()->setTimeScale(0.5f);
  AudioListener::setPause(true);
  GameSession::current().levelComplete = true;
  GameSession::current().levelFail = true;
  Prefs::setInt(keys::Pause, 1);
  load();
  EXPECT_FLOAT_EQ(Time::current()->timeScale(), 1);
  EXPECT_FALSE(AudioListener::pause());
  EXPECT_FALSE(GameSession::current().levelComplete);
  EXPECT_FALSE(GameSession::current().levelFail);
  EXPECT_EQ(Prefs::getInt(keys::Pause), 0);
  EXPECT_TRUE(gm().manager) << "the scene's ItemManager is found at start";
}

TEST_F(SetUpTest, Mode0CopiesTheLevelAndPutsTheCarOnItsSpawnPoint) {
  Prefs::setInt(keys::Mode, 0);
  // Level counts from 1 and Color from 0: Level 2 gives "TestLevel2" and the label "2", while
  // Color 1 switches on car(1) and leaves cars 0, 2 and 3 off.
  Prefs::setInt(keys::Level, 2);
  Prefs::setInt(keys::Color, 1);
  load();
  GameObject* level = copiedLevel(t.world());
  ASSERT_TRUE(level);
  EXPECT_EQ(level->name(), "TestLevel2");
  EXPECT_TRUE(level->activeInHierarchy());
  EXPECT_EQ(gm().activeLevel(), ObjectRef(level));
  EXPECT_TRUE(car(1)->activeSelf());
  for (int i : {0, 2, 3}) EXPECT_FALSE(car(i)->activeSelf()) << i;
  Vec3 spawn = level->findChild("Spawn_Point")->transform().position();
  EXPECT_NEAR(glm::length(car(1)->transform().position() - spawn), 0, 1e-4f);
  EXPECT_NEAR(car(1)->transform().eulerAngles().y, 90, 1e-3f);
  EXPECT_EQ(obj("Canvas/LevelLabel")->getComponent<Text>()->text, "2");
}

TEST_F(SetUpTest, Mode1StartsOnSpawnPoint1OfTheSameLevel) {
  Prefs::setInt(keys::Mode, 1);
  Prefs::setInt(keys::Level, 3);
  load();
  GameObject* level = copiedLevel(t.world());
  ASSERT_TRUE(level);
  EXPECT_EQ(level->name(), "TestLevel3");
  Vec3 spawn1 = level->findChild("Spawn_Point1")->transform().position();
  EXPECT_NEAR(glm::length(car(0)->transform().position() - spawn1), 0, 1e-4f);
  EXPECT_NEAR(car(0)->transform().eulerAngles().y, 180, 1e-3f);
}

TEST_F(SetUpTest, Modes2And3CopyNothingAndLeaveTheCarWhereTheSceneHasIt) {
  for (int mode : {2, 3}) {
    SCOPED_TRACE(mode);
    Prefs::setInt(keys::Mode, mode);
    // The label must show the stored number even though no level object is copied for it.
    Prefs::setInt(keys::Level, 7);
    load();
    EXPECT_EQ(copiedLevel(t.world()), nullptr);
    EXPECT_FALSE(gm().activeLevel());
    EXPECT_TRUE(car(0)->activeSelf());
    EXPECT_NEAR(glm::length(car(0)->transform().position() - Vec3(-50, 0, -50)), 0, 1e-4f);
    EXPECT_EQ(obj("Canvas/LevelLabel")->getComponent<Text>()->text, "7");
  }
}

TEST_F(SetUpTest, ACoinGroupKeepsOnlyItsOwnCollider) {
  Prefs::setInt(keys::Mode, 0);
  load();
  GameObject* level = copiedLevel(t.world());
  ASSERT_TRUE(level);
  GameObject* group = level->findChild("Dollar_Row");
  ASSERT_TRUE(group);
  auto colliders = group->getComponentsInChildren<Collider>(true);
  // The size is asserted first because the loop below would pass without checking anything on an
  // empty list.
  ASSERT_EQ(colliders.size(), 5u);
  // The expected state differs by owner: on for a collider on the group object itself, off for one
  // on an object beneath it.
  for (Collider* c : colliders) EXPECT_EQ(c->enabled(), &c->gameObject() == group) << c->gameObject().path();
  EXPECT_TRUE(level->findChild("Barrier")->getComponent<Collider>()->enabled()) << "other children keep theirs";
}

struct OutOfRange {
  int color, level;
  int expectCar;
  const char* expectLevel;
};

class OutOfRangeTest : public LevelFixture, public ::testing::WithParamInterface<OutOfRange> {};

// A choice outside the list is moved to the closest end: Color -1 gives car 0 and 9 gives car 3,
// Level 0 gives "TestLevel1" and 999 gives "TestLevel3". Each row has just one value out of range,
// so the warning can be traced to that value.
TEST_P(OutOfRangeTest, UsesTheNearestEntryAndWarns) {
  const OutOfRange& c = GetParam();
  Prefs::setInt(keys::Mode, 0);
  Prefs::setInt(keys::Color, c.color);
  Prefs::setInt(keys::Level, c.level);
  load();
  EXPECT_TRUE(car(c.expectCar)->activeSelf());
  GameObject* level = copiedLevel(t.world());
  ASSERT_TRUE(level);
  EXPECT_EQ(level->name(), c.expectLevel);
  EXPECT_TRUE(log.contains("outside", LogLevel::Warning));
  // The correction applies to the choice in use, not to the preference: after the row with Color
  // 9, reading it back still gives 9.
  EXPECT_EQ(Prefs::getInt(keys::Color), c.color) << "the stored value is left as it is";
}

INSTANTIATE_TEST_SUITE_P(StoredChoices, OutOfRangeTest,
                         ::testing::Values(OutOfRange{-1, 1, 0, "TestLevel1"}, OutOfRange{9, 2, 3, "TestLevel2"},
                                           OutOfRange{0, 0, 0, "TestLevel1"}, OutOfRange{2, 999, 2, "TestLevel3"}));

TEST_F(SetUpTest, AMissingSpawnPointIsAnErrorNotACrash) {
  // A level with a name but no children can still be copied, so the failure comes at the spawn
  // point lookup. It has to be written before load(), which reads it.
  nlohmann::json bare = {{"object", {{"name", "Bare"}, {"children", nlohmann::json::array()}}}};
  t.writePrefab("TestLevel/2", bare);
  Prefs::setInt(keys::Mode, 0);
  Prefs::setInt(keys::Level, 2);
  load(2);
  EXPECT_TRUE(log.contains("has no child \"Spawn_Point\"", LogLevel::Error));
  EXPECT_TRUE(car(0)->activeSelf());
  // The car is still switched on but keeps its place from the scene, the same position as in modes
  // 2 and 3.
  EXPECT_NEAR(glm::length(car(0)->transform().position() - Vec3(-50, 0, -50)), 0, 1e-4f);
}

}  // namespace
}  // namespace tr::test
