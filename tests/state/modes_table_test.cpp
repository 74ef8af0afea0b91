/*
 * Holds the mode table in modes.h against the code and data that have to agree with it: the level
 * scene's ranges, the level generator, the menu and game manager lookups, the garage scene's cards
 * and the scene build list. The scenes are read as plain JSON and searched without starting an
 * engine. The search helpers return pointers into the parsed document, so a test keeps that
 * document in a local variable for as long as it uses a result. Most checks loop over table rows
 * or scene names, with a trace naming the one that failed.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "level/generator/level_generator.h"
#include "menu/MenuHandler.h"
#include "level/GameManager.h"
#include "state/modes.h"

namespace tr {
namespace {

using nlohmann::json;

// Parsing runs without exceptions, so malformed text gives a discarded value. A missing file fails
// the expectation here but still returns, also as a discarded value, which is why callers assert
// on the result before looking inside.
json readAsset(const std::string& rel) {
  std::ifstream in(std::string(TR_ASSET_DIR) + "/" + rel);
  EXPECT_TRUE(in.good()) << rel;
  return json::parse(in, nullptr, false);
}

// The first component of `type` anywhere in the scene's object tree.
const json* findComponent(const json& objects, const std::string& type) {
  // Depth first: an object's own components are looked at before its children, and its whole
  // subtree before the next sibling.
  for (const json& o : objects) {
    if (o.contains("components"))
      for (const json& c : o["components"])
        if (c.value("type", "") == type) return &c;
    if (o.contains("children"))
      if (const json* c = findComponent(o["children"], type)) return c;
  }
  return nullptr;
}

struct ListCase {
  const char* component;
  const char* field;
  const char* pattern;
  // Index into modes::kTable.
  int mode;
};

TEST(ModesTableTest, TheLevelSceneListsExactlyTheTablesLevelsPerMode) {
  json scene = readAsset("scenes/Level.json");
  ASSERT_FALSE(scene.is_discarded());
  // Modes 0 and 1 are checked against the same field, so this passes only while their rows have
  // equal level counts.
  const ListCase cases[] = {
      {"GameManager", "Mode1Level", "Mode1Level/{}", 0},
      {"GameManager", "Mode1Level", "Mode1Level/{}", 1},
      {"LevelLayout", "mode2Layouts", "Mode2Layout/{}", 2},
      {"LevelLayout", "mode3Layouts", "Mode3Layout/{}", 3},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(std::string(c.component) + "." + c.field);
    const json* comp = findComponent(scene["objects"], c.component);
    ASSERT_NE(comp, nullptr);
    ASSERT_TRUE(comp->contains(c.field));
    const json& range = (*comp)[c.field];
    EXPECT_EQ(range.value("pattern", ""), c.pattern);
    // The default of 0 makes a missing "from" fail.
    EXPECT_EQ(range.value("from", 0), 1);
    EXPECT_EQ(range.value("to", 0), modes::kTable[c.mode].levelCount);
    // the generator makes every listed level and none past the last
    std::string prefix = std::string(c.pattern).substr(0, std::string(c.pattern).find("{}"));
    int n = modes::kTable[c.mode].levelCount;
    // For "Mode2Layout/{}" the prefix is "Mode2Layout/"; with a count of n, level n must be made
    // and level n + 1 refused.
    EXPECT_TRUE(generateLevelPrefab(prefix + std::to_string(n)).has_value());
    EXPECT_FALSE(generateLevelPrefab(prefix + std::to_string(n + 1)).has_value());
  }
}

TEST(ModesTableTest, MenuAndOutcomesReadTheTable) {
  for (int m = 0; m < modes::kCount; ++m) {
    SCOPED_TRACE(m);
    EXPECT_EQ(MenuHandler::levelCountForMode(m), modes::kTable[m].levelCount);
    EXPECT_EQ(GameManager::modeThreshold(m), modes::kTable[m].unlockThreshold);
    EXPECT_EQ(GameManager::modeLastLevel(m), modes::kTable[m].lastLevel);
    EXPECT_LE(modes::kTable[m].unlockThreshold, modes::kTable[m].lastLevel);
  }
  // The indices just outside the table on both sides give no row, and the game manager answers -1
  // for them instead of reading past the end.
  EXPECT_EQ(modes::find(-1), nullptr);
  EXPECT_EQ(modes::find(modes::kCount), nullptr);
  EXPECT_EQ(GameManager::modeLastLevel(modes::kCount), -1);
}

// The first object named `name` anywhere under `objects`.
const json* findObject(const json& objects, const std::string& name) {
  for (const json& o : objects) {
    if (o.value("name", "") == name) return &o;
    if (o.contains("children"))
      if (const json* f = findObject(o["children"], name)) return f;
  }
  return nullptr;
}

// The object must have a "components" key, because operator[] on a const json cannot add a missing
// one. Without a Text component the result is empty.
std::string textOf(const json& object) {
  for (const json& c : object["components"])
    if (c.value("type", "") == "Text") return c.value("text", "");
  return "";
}

// The menu script reads the table from modes.h: a card per row, with the
// row's level count, in the row's order.
TEST(ModesTableTest, TheModePanelHasACardPerRowOfTheTable) {
  json scene = readAsset("scenes/garage.json");
  ASSERT_FALSE(scene.is_discarded());
  const json* cards = findObject(scene["objects"], "Modes");
  ASSERT_NE(cards, nullptr);
  // Asserted, not expected: the loop below indexes the children by row, and indexing past the end
  // of a const array is undefined.
  ASSERT_EQ(int((*cards)["children"].size()), modes::kCount);
  for (int m = 0; m < modes::kCount; ++m) {
    SCOPED_TRACE(m);
    const json& card = (*cards)["children"][size_t(m)];
    EXPECT_EQ(card.value("name", ""), "Mode" + std::to_string(m));
    // Searched within this card only, so one card's count cannot stand in for another's.
    const json* count = findObject(card["children"], "Count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(textOf(*count), std::to_string(modes::kTable[m].levelCount) + " levels");
  }
}

TEST(ModesTableTest, KindsAnswerWhatEachModeDrives) {
  EXPECT_TRUE(modes::drivesRoadLevel(ModeKind::Classic));
  EXPECT_TRUE(modes::drivesRoadLevel(ModeKind::LongRoad));
  EXPECT_FALSE(modes::drivesRoadLevel(ModeKind::Checkpoints));
  EXPECT_FALSE(modes::drivesRoadLevel(ModeKind::Race));
  EXPECT_FALSE(modes::drivesRoadLevel(modes::kCount));
  EXPECT_FALSE(modes::is(-1, ModeKind::Classic));
  for (ModeKind k : {ModeKind::Classic, ModeKind::LongRoad, ModeKind::Checkpoints, ModeKind::Race}) {
    int m = modes::firstOf(k);
    ASSERT_GE(m, 0) << "every kind has a mode";
    EXPECT_TRUE(modes::is(m, k));
  }
}

TEST(ModesTableTest, EveryNamedSceneIsInTheBuildList) {
  json build = readAsset("scenes/build.json");
  // Also stops the test when the file could not be parsed, before get() would throw.
  ASSERT_TRUE(build.contains("scenes"));
  std::vector<std::string> list = build["scenes"].get<std::vector<std::string>>();
  // Checked in one direction: each named scene must be listed and have a file, while extra entries
  // in the list are allowed.
  for (const char* name : {scenes::Startup, scenes::MainMenu, scenes::Garage, scenes::Level}) {
    SCOPED_TRACE(name);
    EXPECT_NE(std::find(list.begin(), list.end(), name), list.end());
    std::ifstream file(std::string(TR_ASSET_DIR) + "/scenes/" + name + ".json");
    EXPECT_TRUE(file.good()) << "a scene file for every name";
  }
}

}  // namespace
}  // namespace tr
