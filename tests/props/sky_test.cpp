// The level's sky choice and its paint panel switch.
#include <gtest/gtest.h>

#include "level/ChangeSkyBoxes.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render_settings.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

// Each sky has its own name and top colour. The tests compare names, so the colours just need to
// parse.
const char* kSkies = R"({
  "default":       { "top": "#404040" },
  "sky_City":      { "top": "#2f6bd8" },
  "sky_Mountains": { "top": "#5a86c8" },
  "sky_Desert":    { "top": "#e08a3c" },
  "sky_Meadows":   { "top": "#57b3e8" },
  "sky_Night":     { "top": "#05081c" }
})";

// The ChangeSkyBoxes component must stay component 0 of object 0, since a test below edits its
// "sky_Night" by index. The panel starts off and the button on, the state a closed panel leaves
// behind.
json skyScene() {
  json skies = {{"type", "ChangeSkyBoxes"},
                {"sky_City", "sky_City"},
                {"sky_Mountains", "sky_Mountains"},
                {"sky_Desert", "sky_Desert"},
                {"sky_Meadows", "sky_Meadows"},
                {"sky_Night", "sky_Night"},
                {"color_Change_Panel", "@Hud/PaintPanel"},
                {"Color_Change_Button", "@Hud/PaintButton#Button"}};
  json hud = {{"name", "Hud"},
              {"children",
               {{{"name", "PaintPanel"}, {"active", false}},
                {{"name", "PaintButton"}, {"components", {{{"type", "Button"}}}}}}}};
  return {{"settings", {{"sky", "default"}}},
          {"objects", {{{"name", "SkyBoxes"}, {"components", {skies}}}, hud}}};
}

class SkyTest : public ::testing::Test {
 protected:
  // Writes and registers the scene without loading it, so that a test can set its keys first; the
  // sky is chosen during the load.
  void SetUp() override {
    t.writeRaw("skies.json", kSkies);
    t.writeScene("Level", skyScene());
    t.setScenes({"Level"});
    // The window renderer applies a scene's own sky this way; do the same here.
    t.engine->scenes().onSceneSettings.push_back(RenderSettings::applySceneSettings);
  }
  void load() { ASSERT_TRUE(t.engine->scenes().loadNow(0)); }
  std::string skyName() { return RenderSettings::skybox() ? RenderSettings::skybox()->name : "<none>"; }
  GameObject& find(const char* path) {
    GameObject* o = t.world().find("Hud")->findChild(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  TestEngine t;
};

// One row of the key table. `name` becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores.
struct SkyCase {
  const char* name;
  std::vector<const char*> keysSetTo1;
  std::vector<const char*> keysSetTo0;
  const char* expectedSky;
};

class SkyOrderTest : public SkyTest, public ::testing::WithParamInterface<SkyCase> {};

// The ones are written before the zeros, so a key in both lists would end up 0. The order within a
// list has no effect on the result: the Mountains and Desert case sets Desert first and still
// expects Desert.
TEST_P(SkyOrderTest, LastKeyThatReadsOneWins) {
  for (const char* k : GetParam().keysSetTo1) Prefs::setInt(k, 1);
  for (const char* k : GetParam().keysSetTo0) Prefs::setInt(k, 0);
  load();
  EXPECT_EQ(skyName(), GetParam().expectedSky);
}

// The cases with several keys fix the precedence: Desert beats Mountains, and Night beats City and
// also the other four together. A key at 0 counts as unset, so City = 1 with Night = 0 shows City.
INSTANTIATE_TEST_SUITE_P(
    Keys, SkyOrderTest,
    ::testing::Values(SkyCase{"NoneKeepsTheScenesSky", {}, {}, "default"},
                      SkyCase{"ZerosKeepTheScenesSky", {}, {"City", "Night"}, "default"},
                      SkyCase{"CityAlone", {"City"}, {}, "sky_City"},
                      SkyCase{"MountainsAlone", {"Mountains"}, {}, "sky_Mountains"},
                      SkyCase{"DesertAlone", {"Desert"}, {}, "sky_Desert"},
                      SkyCase{"MeadowsAlone", {"Meadows"}, {}, "sky_Meadows"},
                      SkyCase{"NightAlone", {"Night"}, {}, "sky_Night"},
                      SkyCase{"CityAndNightShowNight", {"City", "Night"}, {}, "sky_Night"},
                      SkyCase{"MountainsAndDesertShowDesert", {"Desert", "Mountains"}, {}, "sky_Desert"},
                      SkyCase{"AllFiveShowNight", {"City", "Mountains", "Desert", "Meadows", "Night"}, {}, "sky_Night"},
                      SkyCase{"OnlyTheValueOneCounts", {"City"}, {"Night"}, "sky_City"}),
    [](const auto& info) { return std::string(info.param.name); });

// The test for a set key is "equals 1", not "is nonzero" or "is positive"; 2 and -1 rule out both
// of those readings.
TEST_F(SkyTest, OtherValuesThanOneAreIgnored) {
  Prefs::setInt("Desert", 2);
  Prefs::setInt("Night", -1);
  load();
  EXPECT_EQ(skyName(), "default");
}

TEST_F(SkyTest, SkyIsSetBeforeTheFirstFrame) {
  Prefs::setInt("Meadows", 1);
  load();  // no frame has run yet: the sky comes with the scene's creation
  EXPECT_EQ(skyName(), "sky_Meadows");
  t.frames(3);
  EXPECT_EQ(skyName(), "sky_Meadows") << "the choice stays for the life of the scene";
}

TEST_F(SkyTest, InstanceIsTheLiveComponentAndEmptiesWithItsScene) {
  load();
  auto* live = t.world().findObjectOfType<ChangeSkyBoxes>();
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(ChangeSkyBoxes::instance.get(), live);
  t.writeScene("Empty", {{"objects", json::array()}});
  // The new list keeps "Level" at 0 and adds "Empty" at 1. Loading index 1 then destroys the
  // component that `instance` refers to.
  t.setScenes({"Level", "Empty"});
  ASSERT_TRUE(t.engine->scenes().loadNow(1));
  EXPECT_FALSE(ChangeSkyBoxes::instance) << "a handle to a destroyed component reads empty";
}

TEST_F(SkyTest, PaintPanelOpensAndCloses) {
  load();
  GameObject& panel = find("PaintPanel");
  GameObject& button = find("PaintButton");
  ChangeSkyBoxes::instance->_EnableColorPanel();
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_FALSE(button.activeSelf());
  ChangeSkyBoxes::instance->_DisablrColorPanel();
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_TRUE(button.activeSelf());
}

TEST_F(SkyTest, PaintOperationsAreBindableByName) {
  load();
  GameObject& panel = find("PaintPanel");
  // Scene data calls these operations by string, so the names are part of the contract, spelled
  // exactly as here. Renaming a method without its registered name would break buttons already
  // bound to it.
  EXPECT_TRUE(ChangeSkyBoxes::instance->callOperation("_EnableColorPanel", {}));
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_TRUE(ChangeSkyBoxes::instance->callOperation("_DisablrColorPanel", {}));
  EXPECT_FALSE(panel.activeSelf());
}

TEST_F(SkyTest, UnsetReferencesDoNothing) {
  // No scene is loaded in this test, so the scene settings never set a sky; one is put in place
  // here to show that the component leaves it alone.
  RenderSettings::setSkybox(SkyMaterial::named("default"));
  auto* bystander = t.engine->createObject("Bystander");
  auto* hidden = t.engine->createObject("Hidden");
  hidden->setActive(false);
  auto* o = t.engine->createObject("Bare");
  auto* c = o->addComponent<ChangeSkyBoxes>();
  // Only the panel set: the panel follows, nothing else is touched.
  auto* panel = t.engine->createObject("Panel");
  // Both references are still unset, so these two calls must do nothing and must not crash.
  c->_EnableColorPanel();
  c->_DisablrColorPanel();
  EXPECT_TRUE(panel->activeSelf()) << "a panel the component does not name is left alone";
  // From here the panel is set and the button is not, so each reference has to be checked on its
  // own.
  c->color_Change_Panel = panel;
  c->_DisablrColorPanel();
  EXPECT_FALSE(panel->activeSelf());
  c->_EnableColorPanel();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(o->activeSelf()) << "its own object stays";
  EXPECT_TRUE(bystander->activeSelf());
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_EQ(ChangeSkyBoxes::instance.get(), c);
  EXPECT_EQ(skyName(), "default");
}

TEST_F(SkyTest, KeySetWithoutItsSkyIsLoggedAndKeepsTheSky) {
  RenderSettings::setSkybox(SkyMaterial::named("default"));
  Prefs::setInt("Night", 1);
  // Must exist before addComponent, because the component reads its keys, and logs the warning,
  // while it is being added.
  LogCapture log;
  auto* o = t.engine->createObject("Bare");
  o->addComponent<ChangeSkyBoxes>();
  EXPECT_EQ(skyName(), "default");
  EXPECT_TRUE(log.contains("\"Night\" is set but its sky is missing", LogLevel::Warning));
}

// A wrong sky name is found at load time and refuses the whole scene, even though no key asks for
// that sky. An empty sky field, as in the test above, only brings a warning when its key is set.
TEST_F(SkyTest, UnknownSkyNameRejectsTheScene) {
  json doc = skyScene();
  doc["objects"][0]["components"][0]["sky_Night"] = "sky_Nowhere";
  t.writeScene("Level", doc);
  LogCapture log;
  EXPECT_FALSE(t.engine->scenes().loadNow(0));
  EXPECT_TRUE(log.contains("sky_Nowhere", LogLevel::Error));
}

}  // namespace
}  // namespace tr::test
