// A sky's ground look: the shared ground and foliage materials it recolours
// and its fog distances, put back when another sky (or the scene's own)
// takes over, with bad look data logged and left out. Runs over an asset
// folder of its own, so the game's colours do not matter here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

const char* kMaterials = R"({
  "ground":      {"color": "#20a020"},
  "ground_snow": {"color": "#f0f0f0"},
  "tree_leaf":   {"color": "#106010"},
  "body_red":    {"color": "#e02020"}
})";

const char* kSkies = R"({
  "default":  {"top": "#4070d0"},
  "sky_Sand": {"top": "#d08030", "fogStart": 20, "fogEnd": 100,
               "ground": {"ground": "#c0a060", "ground_snow": "#c8a868", "tree_leaf": "#707020"}},
  "sky_Park": {"top": "#6080a0", "ground": {"ground": "#408040"}},
  "sky_Bad":  {"top": "#101020", "fogStart": "near", "fogEnd": 50,
               "ground": {"ground": "sandy", "tree_lef": "#123456", "tree_leaf": "#101810"}},
  "sky_BadShape": {"top": "#202020", "fogStart": 90, "fogEnd": 40, "ground": ["#c0a060"]}
})";

// A colour as the data files spell it, read the way they are read.
Color hex(const char* h) {
  LoadContext ctx("test");
  Color c(-1);
  EXPECT_TRUE(FieldTraits<Color>::load(json(h), c, ctx)) << h;
  return c;
}

class SkyGroundLook : public ::testing::Test {
 protected:
  void SetUp() override {
    t.writeRaw("materials/test.json", kMaterials);
    t.writeRaw("skies.json", kSkies);
  }
  static Color colour(const char* material) {
    auto m = Material::named(material);
    EXPECT_TRUE(m) << material;
    return m ? m->color : Color(-1);
  }
  static void setSky(const char* name) {
    auto sky = SkyMaterial::named(name);
    ASSERT_TRUE(sky) << name;
    RenderSettings::setSkybox(sky);
  }
  // The colours of the file, for every material of this folder.
  static void expectFileColours(const char* when) {
    EXPECT_EQ(colour("ground"), hex("#20a020")) << when;
    EXPECT_EQ(colour("ground_snow"), hex("#f0f0f0")) << when;
    EXPECT_EQ(colour("tree_leaf"), hex("#106010")) << when;
    EXPECT_EQ(colour("body_red"), hex("#e02020")) << when;
  }
  TestEngine t;
};

TEST_F(SkyGroundLook, ASkyTintsItsMaterialsAndFogAndTheNextSkyPutsThemBack) {
  RenderSettings::setFog(45, 210);  // the scene's own fog
  setSky("sky_Sand");
  EXPECT_EQ(colour("ground"), hex("#c0a060"));
  EXPECT_EQ(colour("ground_snow"), hex("#c8a868"));
  EXPECT_EQ(colour("tree_leaf"), hex("#707020"));
  EXPECT_EQ(colour("body_red"), hex("#e02020")) << "a material the sky does not name";
  EXPECT_EQ(RenderSettings::fogStart(), 20);
  EXPECT_EQ(RenderSettings::fogEnd(), 100);

  setSky("sky_Park");
  EXPECT_EQ(colour("ground"), hex("#408040"));
  EXPECT_EQ(colour("ground_snow"), hex("#f0f0f0")) << "the previous sky's tint is put back";
  EXPECT_EQ(colour("tree_leaf"), hex("#106010"));
  EXPECT_EQ(RenderSettings::fogStart(), 45) << "a sky without fog distances keeps the scene's fog";
  EXPECT_EQ(RenderSettings::fogEnd(), 210);

  setSky("sky_Sand");
  setSky("sky_Sand");  // the same sky again changes nothing
  EXPECT_EQ(colour("ground"), hex("#c0a060"));
  setSky("default");
  expectFileColours("a sky without tints puts every colour back");
  EXPECT_EQ(RenderSettings::fogStart(), 45);
  EXPECT_EQ(RenderSettings::fogEnd(), 210);
}

TEST_F(SkyGroundLook, TheNextScenesOwnSkyPutsTheColoursBack) {
  t.engine->scenes().onSceneSettings.push_back(RenderSettings::applySceneSettings);
  t.writeScene("Tinted", {{"settings", {{"sky", "sky_Sand"}, {"fog", {40, 200}}}}, {"objects", json::array()}});
  t.writeScene("Plain", {{"settings", {{"sky", "default"}}}, {"objects", json::array()}});
  t.setScenes({"Tinted", "Plain"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  EXPECT_EQ(colour("ground"), hex("#c0a060"));
  EXPECT_EQ(RenderSettings::fogEnd(), 100) << "the sky's fog distances come with it";
  ASSERT_TRUE(t.engine->scenes().loadNow(1));
  expectFileColours("after a scene with the plain sky");
  EXPECT_EQ(RenderSettings::fogStart(), 60);
  EXPECT_EQ(RenderSettings::fogEnd(), 260);
}

TEST_F(SkyGroundLook, PaintKeepsItsColourThroughEverySkySwitch) {
  // The garage paints the car's shared body material; a sky never touches it.
  const Color paint(0.1f, 0.2f, 0.9f, 1);
  Material::named("body_red")->color = paint;
  setSky("sky_Sand");
  // Something repaints a tinted material while the sky is in force: the
  // paint stays when the sky's colours are put back.
  const Color repaint(0.9f, 0.1f, 0.5f, 1);
  Material::named("tree_leaf")->color = repaint;
  for (const char* sky : {"sky_Park", "sky_Sand", "default", "sky_Bad"}) {
    setSky(sky);
    EXPECT_EQ(colour("body_red"), paint) << sky;
  }
  setSky("default");
  EXPECT_EQ(colour("tree_leaf"), repaint);
  EXPECT_EQ(colour("ground"), hex("#20a020"));
}

TEST_F(SkyGroundLook, ObjectsMadeAfterTheSkyWasSetShowItsTint) {
  // The sky comes first, before anything has looked up a material.
  setSky("sky_Sand");
  t.writePrefab("Tree", {{"object",
                          {{"name", "Tree"},
                           {"components",
                            {{{"type", "MeshRenderer"},
                              {"mesh", {{"shape", "sphere"}, {"radius", 1}}},
                              {"materials", {"tree_leaf"}}}}}}}});
  t.writeScene("Level", {{"objects",
                          {{{"name", "Ground"},
                            {"components",
                             {{{"type", "MeshRenderer"},
                               {"mesh", {{"shape", "plane"}, {"size", {10, 10}}}},
                               {"materials", {"mat:ground"}}}}}}}}});
  t.setScenes({"Level"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  GameObject* tree = t.engine->instantiatePrefab("Tree");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->getComponent<MeshRenderer>()->sharedMaterial()->color, hex("#707020"));
  GameObject* ground = t.world().find("Ground");
  ASSERT_NE(ground, nullptr);
  const std::shared_ptr<Material> shared = ground->getComponent<MeshRenderer>()->sharedMaterial();
  EXPECT_EQ(shared->color, hex("#c0a060"));
  setSky("default");
  EXPECT_EQ(shared->color, hex("#20a020")) << "the loaded object follows the next sky";
}

TEST_F(SkyGroundLook, BadLookDataIsLoggedWithTheSkyAndKeyAndSkipped) {
  LogCapture log;
  RenderSettings::setFog(45, 210);
  setSky("sky_Bad");  // the skies file is read here, every sky of it
  EXPECT_TRUE(log.contains("object 'sky_Bad', field 'ground.ground': not a colour", LogLevel::Error));
  EXPECT_TRUE(log.contains("object 'sky_Bad', field 'ground.tree_lef': no material named 'tree_lef'", LogLevel::Error));
  EXPECT_TRUE(log.contains("object 'sky_Bad': \"fogStart\" and \"fogEnd\"", LogLevel::Error));
  EXPECT_TRUE(log.contains("object 'sky_BadShape', field 'ground': the ground look maps material names to colours",
                           LogLevel::Error));
  EXPECT_TRUE(log.contains("object 'sky_BadShape': \"fogStart\" and \"fogEnd\"", LogLevel::Error) &&
              log.contains("(90, 40)", LogLevel::Error))
      << "a fog that ends before it starts";
  EXPECT_EQ(RenderSettings::skybox()->name, "sky_Bad") << "the sky itself is still used";
  EXPECT_EQ(colour("tree_leaf"), hex("#101810")) << "the good tint of the same sky applies";
  EXPECT_EQ(colour("ground"), hex("#20a020"));
  EXPECT_EQ(RenderSettings::fogStart(), 45);
  EXPECT_EQ(RenderSettings::fogEnd(), 210);

  setSky("sky_BadShape");
  expectFileColours("a sky whose look was all bad");
  EXPECT_EQ(RenderSettings::fogEnd(), 210);
  const size_t lines = log.lines().size();
  setSky("sky_Bad");
  EXPECT_EQ(log.lines().size(), lines) << "bad data is reported once, when the file is read";
}

}  // namespace
}  // namespace tr::test
