/*
 * Checks the order in which components get their moments, when destruction takes effect, and how
 * searches and transforms follow the parent tree. Probe components write "label:moment" entries to
 * one shared journal, which the tests compare after each step. The journal outlives a single test,
 * so it is cleared before each one and again between steps. Time moves on through t.frames, at
 * 0.02 s a frame.
 */
#include <gtest/gtest.h>

#include "core/probe_components.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }
  TestEngine t;
};

TEST_F(LifecycleTest, SceneContentRunsMomentsInDocumentedOrder) {
  t.writeScene("S", {{"objects",
                      {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"label", "a"}}}}},
                       {{"name", "B"}, {"components", {{{"type", "Probe"}, {"label", "b"}}}}}}}});
  t.setScenes({"S"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  // creation moments of the whole scene run at load, before any start
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable"}));
  journal().clear();
  t.frames(1);  // 0.02 s: exactly one fixed step
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:start", "b:start", "a:fixed", "b:fixed", "a:update", "b:update",
                                                 "a:late", "b:late"}));
  journal().clear();
  GameObject* a = t.world().find("A");
  t.world().destroy(a->ref());
  EXPECT_TRUE(journal().empty()) << "destruction waits for the end of the frame";
  t.frames(1);
  // Guards the index below: size() is unsigned, so with fewer than two entries size() - 2 would
  // wrap round. Only the tail is compared because b's moments of this frame are in the journal
  // too.
  ASSERT_GE(journal().size(), 2u);
  EXPECT_EQ(journal()[journal().size() - 2], "a:disable");
  EXPECT_EQ(journal().back(), "a:destroy");
}

TEST_F(LifecycleTest, ActivityChangesEnableAndDisable) {
  GameObject* parent = t.engine->createObject("P");
  GameObject* child = t.engine->createObject("C", parent->ref());
  auto* p = child->addComponent<Probe>();
  // Set after addComponent has already run awake and enable, so those two entries carry an empty
  // label.
  p->label = "c";
  EXPECT_EQ(journal(), (std::vector<std::string>{":awake", ":enable"})) << "added at run time: created and enabled at once";
  journal().clear();
  // Switching the parent off disables the child's components but leaves the child's own flag on,
  // so switching the parent on again brings them back.
  parent->setActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  EXPECT_EQ(journal(), (std::vector<std::string>{"c:disable"}));
  journal().clear();
  t.frames(1);
  EXPECT_TRUE(journal().empty()) << "an inactive component neither starts nor updates";
  parent->setActive(true);
  t.frames(1);
  // The start moment was put off while the object was inactive, and comes in its first active
  // frame, before the fixed step.
  EXPECT_EQ(journal(), (std::vector<std::string>{"c:enable", "c:start", "c:fixed", "c:update", "c:late"}));
}

TEST_F(LifecycleTest, InactiveSceneObjectIsCreatedWhenFirstActivated) {
  t.writeScene("S", {{"objects", {{{"name", "A"}, {"active", false}, {"components", {{{"type", "Probe"}, {"label", "a"}}}}}}}});
  t.setScenes({"S"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  EXPECT_TRUE(journal().empty());
  // The object is reached through the scene's roots, which include inactive ones. Its creation
  // moments run inside setActive, with no frame needed.
  t.world().roots(t.engine->scenes().activeScene())[0]->setActive(true);
  EXPECT_EQ(journal(), (std::vector<std::string>{"a:awake", "a:enable"}));
}

TEST_F(LifecycleTest, HandlesReadEmptyAfterDestroy) {
  GameObject* o = t.engine->createObject("O");
  GameObject* c = t.engine->createObject("Child", o->ref());
  auto* p = c->addComponent<Probe>();
  ObjectRef ro = o->ref(), rc = c->ref();
  Ref<Probe> rp = p;
  EXPECT_TRUE(ro && rc && rp);
  t.world().destroy(ro);
  t.frames(1);
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rc) << "children go with their parent";
  EXPECT_FALSE(rp);
  EXPECT_EQ(rp.get(), nullptr);
  // a new object in the recycled slot does not revive the old handle
  GameObject* n = t.engine->createObject("N");
  EXPECT_FALSE(ro);
  EXPECT_NE(n->ref(), ro);
}

TEST_F(LifecycleTest, DestroyAfterGameSeconds) {
  GameObject* o = t.engine->createObject("O");
  ObjectRef r = o->ref();
  // 0.2 s at 0.02 s a frame is ten frames, so the handle still holds after the ninth and is empty
  // after the tenth.
  t.world().destroy(r, 0.2f);
  t.frames(9);  // 0.18 s
  EXPECT_TRUE(r);
  t.frames(1);
  EXPECT_FALSE(r);
}

TEST_F(LifecycleTest, FindsComponentsDepthFirstIncludingInactive) {
  GameObject* root = t.engine->createObject("R");
  GameObject* a = t.engine->createObject("A", root->ref());
  GameObject* a1 = t.engine->createObject("A1", a->ref());
  GameObject* b = t.engine->createObject("B", root->ref());
  // Probes are added in the order a1, b, a, so the result a, a1, b can only come from walking the
  // tree.
  for (auto [o, l] : {std::pair{a1, "a1"}, {b, "b"}, {a, "a"}}) o->addComponent<Probe>()->label = l;
  // A1 stays active itself but drops out of the active-only search, because its parent is off.
  a->setActive(false);
  std::vector<std::string> order;
  for (Probe* p : root->getComponentsInChildren<Probe>(true)) order.push_back(p->label);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "a1", "b"}));
  order.clear();
  for (Probe* p : root->getComponentsInChildren<Probe>(false)) order.push_back(p->label);
  EXPECT_EQ(order, (std::vector<std::string>{"b"}));
  // The path is followed through A although A is inactive.
  EXPECT_EQ(root->findChild("A/A1"), a1);
  EXPECT_EQ(root->findChild("B"), b);
  EXPECT_EQ(root->findChild("Nope"), nullptr);
}

TEST_F(LifecycleTest, TransformWorldPoseThroughParents) {
  GameObject* p = t.engine->createObject("P");
  p->transform().setPosition({10, 0, 0});
  p->transform().setEulerAngles({0, 90, 0});
  GameObject* c = t.engine->createObject("C", p->ref());
  // A quarter turn about y takes the parent's z axis to world x, so one unit along local z from x
  // = 10 ends at x = 11, z = 0.
  c->transform().setLocalPosition({0, 0, 1});
  Vec3 w = c->transform().position();
  EXPECT_NEAR(w.x, 11, 1e-4);
  EXPECT_NEAR(w.z, 0, 1e-4);
  // Setting a world position has to undo the parent's pose: here the local position becomes (0, 5,
  // -10), which reads back as (0, 5, 0).
  c->transform().setPosition({0, 5, 0});
  EXPECT_NEAR(c->transform().position().y, 5, 1e-4);
  c->setParent({}, true);
  EXPECT_NEAR(c->transform().position().y, 5, 1e-4);
  // look at and rotate around
  GameObject* o = t.engine->createObject("O");
  o->transform().lookAt({0, 0, -10});
  EXPECT_NEAR(o->transform().forward().z, -1, 1e-4);
  o->transform().setPosition({1, 0, 0});
  // The same sense of turn as above: 90 degrees about y takes (1, 0, 0) to (0, 0, -1).
  o->transform().rotateAround({0, 0, 0}, {0, 1, 0}, 90);
  EXPECT_NEAR(o->transform().position().z, -1, 1e-4);
  EXPECT_NEAR(o->transform().position().x, 0, 1e-4);
}

}  // namespace
}  // namespace tr::test
