// Box shapes of one size loaded from one file share one mesh (so the
// renderer draws them in one batch); other sizes and other shapes get
// their own.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

json boxObject(const std::string& name, json mesh) {
  return {{"name", name}, {"components", {{{"type", "MeshRenderer"}, {"mesh", mesh}}}}};
}

TEST(SharedBoxMesh, OneMeshPerSizeWithinALoad) {
  TestEngine t;
  const json crate = {{"shape", "box"}, {"size", {2, 1, 3}}};
  const json wall = {{"shape", "box"}, {"size", {2, 1, 3.5}}};
  json nested = boxObject("Outer", crate);
  nested["children"] = {boxObject("Inner", crate)};
  t.writeScene("S", {{"objects",
                      {boxObject("A", crate), boxObject("B", wall), boxObject("C", crate), nested,
                       boxObject("Unit", {{"shape", "box"}}), boxObject("Unit2", {{"shape", "box"}, {"size", {1, 1, 1}}}),
                       boxObject("Plane", {{"shape", "plane"}, {"size", {2, 3}}})}}});
  t.setScenes({"S"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  auto mesh = [&](const char* name) { return t.world().find(name)->getComponent<MeshRenderer>()->mesh; };
  ASSERT_TRUE(mesh("A"));
  EXPECT_EQ(mesh("A"), mesh("C"));
  EXPECT_EQ(mesh("A"), mesh("Inner"));
  EXPECT_EQ(mesh("A"), mesh("Outer"));
  EXPECT_NE(mesh("A"), mesh("B")) << "another size";
  EXPECT_EQ(mesh("Unit"), mesh("Unit2")) << "the default size is 1 x 1 x 1";
  EXPECT_NE(mesh("Unit"), mesh("A"));
  EXPECT_EQ(mesh("A")->boundsMax, Vec3(1, 0.5f, 1.5f));
  EXPECT_EQ(mesh("B")->boundsMax, Vec3(1, 0.5f, 1.75f));
  EXPECT_EQ(mesh("Plane")->name, "plane");
}

}  // namespace
}  // namespace tr::test
