// Materials and skies come from the asset folder of the engine that asks,
// also when an earlier engine in the same process used another folder.
#include <gtest/gtest.h>

#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

TEST(AssetLibrariesTest, EachEngineSeesItsOwnFolder) {
  struct Case {
    const char* material;
    const char* sky;
  };
  for (Case c : {Case{"first_only", "sky_first"}, Case{"second_only", "sky_second"}}) {
    TestEngine t;
    t.writeRaw("materials/m.json", std::string("{\"") + c.material + "\": {\"color\": \"#102030\"}}");
    t.writeRaw("skies.json", std::string("{\"") + c.sky + "\": {\"top\": \"#405060\"}}");
    std::string error;
    EXPECT_NE(Material::named(c.material, &error), nullptr) << error;
    EXPECT_NE(SkyMaterial::named(c.sky, &error), nullptr) << error;
  }
  TestEngine t;
  EXPECT_EQ(Material::named("first_only"), nullptr) << "nothing is left over from another folder";
  EXPECT_EQ(SkyMaterial::named("sky_second"), nullptr);
}

TEST(AssetLibrariesTest, OneFolderKeepsItsSharedMaterials) {
  TestEngine t;
  t.writeRaw("materials/m.json", R"({"paint": {"color": "#ff0000"}})");
  auto a = Material::named("paint");
  auto b = Material::named("paint");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b) << "shared: one object per name";
}

}  // namespace
}  // namespace tr::test
