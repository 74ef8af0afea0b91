// The level's paint swatch: the car body's shared material changes, so every
// object that uses it changes at once.
#include <gtest/gtest.h>

#include "menu/ChangeCarColor.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

TEST(ChangeCarColorTest, PaintsTheSharedBodyMaterialWithTheSwatchColour) {
  TestEngine t;
  auto body = std::make_shared<Material>();
  body->name = "bodycolor";
  t.writeScene("S", {{"objects",
                      {{{"name", "Swatch"},
                        {"components", {{{"type", "Image"}, {"color", "#2060ff"}}, {{"type", "ChangeCarColor"},
                                                                                    {"Red", "@Swatch#Image"}}}}},
                       {{"name", "CarA"}, {"components", {{{"type", "MeshRenderer"}, {"mesh", "box"}}}}},
                       {{"name", "CarB"}, {"components", {{{"type", "MeshRenderer"}, {"mesh", "box"}}}}}}}});
  t.setScenes({"S"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  t.frames(1);
  // Both renderers hold the same Material object, so one colour write has to show on CarA and CarB
  // alike.
  for (const char* car : {"CarA", "CarB"})
    UiSystem::findPath(car)->getComponent<MeshRenderer>()->materials = {body};
  auto* swatch = UiSystem::findPath("Swatch")->getComponent<ChangeCarColor>();
  // The scene wires just the swatch's Image, as Red. The material is set from code, before the
  // call, because the colour goes to whatever Car_Body holds at that moment.
  swatch->Car_Body = body;
  swatch->_RedColorChange();
  // The expected colour is read back from the Image, so the test does not depend on how "#2060ff"
  // is parsed.
  Color blue = UiSystem::findPath("Swatch")->getComponent<Image>()->color;
  EXPECT_EQ(body->color, blue);
  for (const char* car : {"CarA", "CarB"})
    EXPECT_EQ(UiSystem::findPath(car)->getComponent<MeshRenderer>()->sharedMaterial()->color, blue) << car;

  // This drops the component's reference alone; body and the two renderers still hold the
  // material.
  swatch->Car_Body.reset();
  swatch->_RedColorChange();  // no material set: nothing happens
}

}  // namespace
}  // namespace tr::test
