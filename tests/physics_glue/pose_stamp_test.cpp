// Transform change stamps: a write moves the stamp of the transform and of
// its whole subtree, and the physics pushes the poses of exactly the bodies
// whose chain changed (a moved grandparent carries its children's bodies).
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/app.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

class PoseStamp : public ::testing::Test {
 protected:
  TestEngine t;
};

TEST_F(PoseStamp, WritesMoveTheStampOfTheSubtreeOnly) {
  GameObject* root = t.engine->createObject("Root");
  GameObject* mid = t.engine->createObject("Mid", root->ref());
  GameObject* leaf = t.engine->createObject("Leaf", mid->ref());
  GameObject* other = t.engine->createObject("Other");
  auto stamps = [&] {
    return std::vector<uint64_t>{root->transform().changeStamp(), mid->transform().changeStamp(),
                                 leaf->transform().changeStamp(), other->transform().changeStamp()};
  };
  struct Write {
    const char* what;
    std::function<void()> write;
    std::vector<bool> moves;  // root, mid, leaf, other
  };
  const std::vector<Write> writes = {
      {"root position", [&] { root->transform().setPosition({1, 2, 3}); }, {true, true, true, false}},
      {"mid local rotation", [&] { mid->transform().setLocalEulerAngles({0, 30, 0}); }, {false, true, true, false}},
      {"mid scale", [&] { mid->transform().setLocalScale({2, 2, 2}); }, {false, true, true, false}},
      {"leaf world rotation", [&] { leaf->transform().setRotation(eulerDegrees({10, 0, 0})); }, {false, false, true, false}},
      {"root turned locally", [&] { root->transform().rotateLocal({0, 5, 0}); }, {true, true, true, false}},
      {"same position again", [&] { root->transform().setLocalPosition(root->transform().localPosition()); },
       {false, false, false, false}},
      {"mid moved under other", [&] { mid->setParent(other->ref(), false); }, {false, true, true, false}},
      {"other moved", [&] { other->transform().translate({0, 1, 0}); }, {false, true, true, true}},
  };
  for (const Write& w : writes) {
    const std::vector<uint64_t> before = stamps();
    w.write();
    const std::vector<uint64_t> after = stamps();
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(before[i] != after[i], w.moves[i]) << w.what << ", object " << i;
  }
}

TEST_F(PoseStamp, MovedParentCarriesItsChildrensStaticBodies) {
  // A parent with static colliders two levels down, and one elsewhere.
  json crate = {{"name", "Crate"}, {"position", {0, 0, 0}}, {"components", {{{"type", "BoxCollider"}, {"size", {2, 2, 2}}}}}};
  json holder = {{"name", "Holder"}, {"position", {0, 0, 10}}, {"children", {crate}}};
  json group = {{"name", "Group"}, {"position", {0, 0, 0}}, {"children", {holder}}};
  json lone = {{"name", "Lone"}, {"position", {20, 0, 10}}, {"components", {{{"type", "BoxCollider"}, {"size", {2, 2, 2}}}}}};
  t.writeScene("S", {{"objects", {group, lone}}});
  t.setScenes({"S"});
  installPhysics(*t.engine);
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  t.frames(2);
  LineHit hit;
  ASSERT_TRUE(Physics::lineCast({0, 0, 0}, {0, 0, 30}, &hit));
  EXPECT_NEAR(hit.distance, 9, 1e-3);

  // The grandparent moves sideways and turns: the crate's body follows.
  GameObject* g = t.world().find("Group");
  g->transform().setPosition({5, 0, 0});
  t.frames(1);
  EXPECT_FALSE(Physics::lineCast({0, 0, 0}, {0, 0, 30})) << "the crate left the old line";
  ASSERT_TRUE(Physics::lineCast({5, 0, 0}, {5, 0, 30}, &hit));
  EXPECT_NEAR(hit.distance, 9, 1e-3);
  EXPECT_EQ(hit.object.get(), t.world().find("Crate"));

  g->transform().setRotation(eulerDegrees({0, 90, 0}));  // +z turns to +x
  t.frames(1);
  ASSERT_TRUE(Physics::lineCast({5, 0, 0}, {30, 0, 0}, &hit));
  EXPECT_NEAR(hit.distance, 9, 1e-3);
  EXPECT_EQ(hit.object.get(), t.world().find("Crate"));

  // Re-parented without keeping its pose: the body goes with its new parent.
  GameObject* h = t.world().find("Holder");
  h->setParent(t.world().find("Lone")->ref(), false);
  t.frames(1);
  ASSERT_TRUE(Physics::lineCast({20, 0, 0}, {20, 0, 40}, &hit));
  EXPECT_NEAR(hit.distance, 9, 1e-3) << "the lone crate first";
  ASSERT_TRUE(Physics::lineCast({20, 0, 15}, {20, 0, 40}, &hit));
  EXPECT_NEAR(hit.distance, 4, 1e-3) << "then the re-parented crate at 10 + 10";
  EXPECT_EQ(hit.object.get(), t.world().find("Crate"));
}

}  // namespace
}  // namespace tr::test
