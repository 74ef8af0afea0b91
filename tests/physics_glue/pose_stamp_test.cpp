// Transform change stamps: a write moves the stamp of the transform and of
// its whole subtree, and the physics pushes the poses of exactly the bodies
// whose chain changed (a moved grandparent carries its children's bodies).
// The physics hears of the changes from the transforms it watches, so a
// step looks only at what moved, and a destroyed object leaves nothing
// behind in its lists.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/app.h"
#include "platform/core/game_object.h"
#include "platform/mesh/mesh.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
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

// A row of static crates along +z at x = 0 (crate i at z = 10 + 4 i), and a
// dynamic box that falls onto a floor far to the side.
class MovedOnly : public PoseStamp {
 protected:
  static constexpr int kCrates = 20;
  void SetUp() override {
    json objects = json::array();
    for (int i = 0; i < kCrates; ++i)
      objects.push_back({{"name", "Crate" + std::to_string(i)},
                         {"position", {0, 0, 10 + 4 * i}},
                         {"components", {{{"type", "BoxCollider"}, {"size", {2, 2, 2}}}}}});
    objects.push_back({{"name", "Floor"},
                       {"position", {100, -0.5, 0}},
                       {"components", {{{"type", "BoxCollider"}, {"size", {20, 1, 20}}}}}});
    objects.push_back({{"name", "Faller"},
                       {"position", {100, 3, 0}},
                       {"components", {{{"type", "BoxCollider"}}, {{"type", "RigidBody"}, {"mass", 1}}}}});
    t.writeScene("S", {{"objects", objects}});
    t.setScenes({"S"});
    installPhysics(*t.engine);
    ASSERT_TRUE(t.engine->scenes().loadNow(0));
    t.frames(2);
    physics = t.engine->system<PhysicsSystem>();
    ASSERT_NE(physics, nullptr);
  }
  GameObject* crate(int i) { return t.world().find("Crate" + std::to_string(i)); }
  // The distance from the row's start to the first crate on the line x.
  float firstHit(float x) {
    LineHit hit;
    return Physics::lineCast({x, 0, 0}, {x, 0, 200}, &hit) ? hit.distance : -1;
  }
  PhysicsSystem* physics = nullptr;
};

TEST_F(MovedOnly, AMovedStaticBodyIsPushedOnceAndTheRestAreNotLookedAt) {
  EXPECT_EQ(physics->followedCount(), size_t(kCrates + 2));
  // The falling box moves itself each step: the push looks at its object
  // (the pull of the step before wrote it) but has nothing to send back.
  t.frames(1);
  EXPECT_EQ(physics->lastPush().objects, 1u);
  EXPECT_EQ(physics->lastPush().bodies, 0u);

  // One crate of twenty moves sideways: its body alone is pushed.
  crate(0)->transform().setPosition({5, 0, 10});
  crate(0)->transform().setPosition({5, 0, 10.5f});  // two writes, one report
  EXPECT_EQ(physics->movedCount(), 2u) << "the crate and the falling box";
  t.frames(1);
  EXPECT_EQ(physics->lastPush().objects, 2u) << "the crate and the falling box";
  EXPECT_EQ(physics->lastPush().bodies, 1u) << "the crate only";
  EXPECT_NEAR(firstHit(0), 13, 1e-3) << "crate 1 is now the first on the old line";
  EXPECT_NEAR(firstHit(5), 9.5f, 1e-3) << "crate 0 stands on its new line";

  // Untouched since: the crate's body is not pushed again.
  t.frames(1);
  EXPECT_EQ(physics->lastPush().bodies, 0u);
  // A write of the same pose is no change: the falling box alone waits.
  crate(3)->transform().setPosition(crate(3)->transform().position());
  EXPECT_EQ(physics->movedCount(), 1u);
}

TEST_F(MovedOnly, ADestroyedBodyLeavesTheListsClean) {
  GameObject* gone = crate(0);
  const ObjectRef ref = gone->ref();
  gone->transform().setPosition({0, 0, 2});  // moved, then destroyed before the step
  EXPECT_EQ(physics->movedCount(), 2u) << "the crate and the falling box";
  t.world().destroyNow(gone);  // between frames, as a scene unload does
  EXPECT_FALSE(ref) << "the destroyed object's handle reads empty";
  EXPECT_EQ(physics->followedCount(), size_t(kCrates + 1));
  t.frames(1);
  EXPECT_EQ(physics->lastPush().objects, 1u) << "the falling box; the destroyed crate is skipped";
  EXPECT_EQ(physics->lastPush().bodies, 0u);
  EXPECT_EQ(physics->movedCount(), 1u) << "the falling box, moved by its own step";
  EXPECT_NEAR(firstHit(0), 13, 1e-3) << "its body went with it";

  // The next crate moved afterwards is still pushed.
  crate(1)->transform().setPosition({0, 0, 30});
  t.frames(1);
  EXPECT_EQ(physics->lastPush().bodies, 1u);
  EXPECT_NEAR(firstHit(0), 17, 1e-3) << "crate 2 is the first now";
}

TEST_F(MovedOnly, AStaticMeshColliderGivenANewMeshIsBuiltAgain) {
  GameObject* pad = t.engine->createObject("Pad");
  pad->transform().setPosition({-20, 0, 0});
  auto* collider = pad->addComponent<MeshCollider>();
  collider->setMesh(Mesh::box({2, 2, 2}));
  t.frames(1);
  LineHit hit;
  ASSERT_TRUE(Physics::lineCast({-20, 0, -10}, {-20, 0, 10}, &hit));
  EXPECT_NEAR(hit.distance, 9, 1e-3);
  collider->setMesh(Mesh::box({2, 2, 8}));  // the same object, a longer mesh
  t.frames(1);
  ASSERT_TRUE(Physics::lineCast({-20, 0, -10}, {-20, 0, 10}, &hit));
  EXPECT_NEAR(hit.distance, 6, 1e-3) << "the body has the new mesh's shape";
}

}  // namespace
}  // namespace tr::test
