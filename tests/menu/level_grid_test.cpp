// The level grid built from one button prefab: numbered copies in order,
// built once however often the menu asks, and nothing (with the reason in
// the log) when the prefab is missing.
#include <gtest/gtest.h>

#include "menu/LevelGrid.h"
#include "platform/core/log.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

// One child for the prefab's JSON: a RectTransform and a Text, which is all the number
// substitution needs to act on.
json textObject(const std::string& name, const std::string& text) {
  return {{"name", name}, {"components", {{{"type", "RectTransform"}}, {{"type", "Text"}, {"text", text}}}}};
}

class LevelGridTest : public ::testing::Test {
 protected:
  // A hidden grid, as the menu's is when the scene starts.
  LevelGrid* load(const std::string& prefab, int count) {
    // The prefab is written whatever name the caller passes, so a test that names another one
    // fails on the lookup alone. Its two texts differ on purpose: "#" is the placeholder and
    // "LEVEL" must survive.
    t.writePrefab("Tile", {{"object",
                            {{"name", "Tile"},
                             {"components", {{{"type", "RectTransform"}}}},
                             {"children", {textObject("Label", "#"), textObject("Caption", "LEVEL")}}}}});
    json grid = {{"name", "Grid"},
                 {"active", false},
                 {"components", {{{"type", "RectTransform"}}, {{"type", "LevelGrid"}, {"button", prefab}, {"count", count}}}}};
    t.writeScene("S", {{"objects", {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {grid}}}}}});
    t.setScenes({"S"});
    // EXPECT rather than ASSERT, because ASSERT needs a function returning void; callers check the
    // returned pointer instead.
    EXPECT_TRUE(t.engine->scenes().loadNow(0));
    GameObject* g = UiSystem::findPath("Canvas/Grid");
    return g ? g->getComponent<LevelGrid>() : nullptr;
  }
  // Owns the engine and so the grid that load() points into. gtest makes a new fixture for each
  // test, so no scene carries over.
  TestEngine t;
};

TEST_F(LevelGridTest, BuildsNumberedCopiesInOrderOnce) {
  LevelGrid* grid = load("Tile", 3);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->gameObject().childCount(), 0u) << "nothing is built before it is asked for";
  grid->build();
  grid->build();
  GameObject& g = grid->gameObject();
  ASSERT_EQ(g.childCount(), 3u) << "a second build adds nothing";
  for (int n = 1; n <= 3; ++n) {
    GameObject* copy = g.child(size_t(n) - 1);
    EXPECT_EQ(copy->name(), "Level" + std::to_string(n));
    // The grid is inactive and its copies with it, so the search has to include inactive objects.
    // The texts come in child order: Label, then Caption.
    auto texts = copy->getComponentsInChildren<Text>(true);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, std::to_string(n)) << "\"#\" becomes the level number";
    EXPECT_EQ(texts[1]->text, "LEVEL") << "other texts stay as the prefab has them";
  }
}

TEST_F(LevelGridTest, AMissingPrefabBuildsNothingAndSaysWhich) {
  // Capturing starts before the load, so the error is caught whether loading or building reports
  // it.
  LogCapture log;
  LevelGrid* grid = load("NoSuchTile", 3);
  ASSERT_NE(grid, nullptr);
  grid->build();
  EXPECT_EQ(grid->gameObject().childCount(), 0u);
  EXPECT_TRUE(log.contains("NoSuchTile", LogLevel::Error));
}

}  // namespace
}  // namespace tr::test
