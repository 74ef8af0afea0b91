// Built-in shapes of one kind and size placed in one file share a mesh (the
// renderer draws them together and the load builds each once); a different
// size or kind gets its own.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

// Loads one scene with four objects and compares the mesh pointers their renderers end up with.
// Each case supplies a shape, a second description that must resolve to the same mesh, and a third
// that must not; a default box is the fourth object.
struct SharedShape {
  const char* name;
  json mesh, sameSize, otherSize;
};
void PrintTo(const SharedShape& c, std::ostream* os) { *os << c.name; }

class MeshSharing : public ::testing::TestWithParam<SharedShape> {};

TEST_P(MeshSharing, OneSizeSharesAMeshAnotherSizeGetsItsOwn) {
  TestEngine t;
  auto placed = [](const char* name, const json& mesh) {
    return json{{"name", name}, {"components", {{{"type", "MeshRenderer"}, {"mesh", mesh}}}}};
  };
  t.writeScene("S", {{"objects",
                      {placed("a", GetParam().mesh), placed("b", GetParam().sameSize), placed("c", GetParam().otherSize),
                       placed("d", {{"shape", "box"}})}}});
  t.setScenes({"S"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  // Looks up the object and its renderer without null checks, so it may run only after the load
  // has been asserted.
  auto meshOf = [&](const char* n) { return t.world().find(n)->getComponent<MeshRenderer>()->mesh; };
  ASSERT_TRUE(meshOf("a") && meshOf("c"));
  EXPECT_EQ(meshOf("a"), meshOf("b"));
  EXPECT_NE(meshOf("a"), meshOf("c"));
  // In the Box case d is the same kind of shape, and what sets it apart is its default size
  // against 1, 2, 3.
  EXPECT_NE(meshOf("a"), meshOf("d")) << "another kind of shape";
  // Different pointers could still hold equal geometry, so the vertices are compared by value too.
  EXPECT_NE(meshOf("a")->vertices, meshOf("c")->vertices);
}

// The Cylinder and Sphere cases write out segments 16 and rings 8 in one description and omit them
// in the other. Sharing must therefore compare the values after defaults are filled in, not the
// JSON text. Plane differs from its third description in a single subdivision count, 2 against 3.
INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshSharing,
    ::testing::Values(
        SharedShape{"Cylinder", {{"shape", "cylinder"}, {"radius", 1}, {"height", 2}},
                    {{"shape", "cylinder"}, {"radius", 1}, {"height", 2}, {"segments", 16}},
                    {{"shape", "cylinder"}, {"radius", 1}, {"height", 2}, {"segments", 8}}},
        SharedShape{"Sphere", {{"shape", "sphere"}, {"radius", 2}}, {{"shape", "sphere"}, {"radius", 2}, {"rings", 8}},
                    {{"shape", "sphere"}, {"radius", 3}}},
        SharedShape{"Plane", {{"shape", "plane"}, {"size", {4, 4}}, {"subdiv", {2, 2}}},
                    {{"shape", "plane"}, {"size", {4, 4}}, {"subdiv", {2, 2}}},
                    {{"shape", "plane"}, {"size", {4, 4}}, {"subdiv", {2, 3}}}},
        SharedShape{"Box", {{"shape", "box"}, {"size", {1, 2, 3}}}, {{"shape", "box"}, {"size", {1, 2, 3}}},
                    {{"shape", "box"}, {"size", {1, 2, 4}}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tr::test
