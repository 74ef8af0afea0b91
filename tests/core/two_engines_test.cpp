#include <gtest/gtest.h>

#include "core/probe_components.h"
#include "platform/core/engine_local.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/mesh.h"
#include "platform/ui/ui_screen.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

struct Kept {
  ObjectRef object;
  Ref<Probe> probe;
  Ref<Component> component;
};

// Builds the same small tree in whatever engine is current, so the second
// engine's slots line up with the first one's.
Kept buildTree(Engine& e, const char* label) {
  GameObject* root = e.createObject("Root");
  GameObject* child = e.createObject("Child", root->ref());
  auto* p = child->addComponent<Probe>();
  p->label = label;
  return {child->ref(), Ref<Probe>(p), p->ref()};
}

TEST(TwoEnginesTest, AHandleFromTheFirstEngineReadsEmptyInTheSecond) {
  Kept old;
  {
    TestEngine first;
    old = buildTree(*first.engine, "first");
    ASSERT_TRUE(old.object);
    ASSERT_TRUE(old.probe);
  }
  EXPECT_FALSE(old.object) << "no engine: nothing to resolve in";
  TestEngine second;
  Kept fresh = buildTree(*second.engine, "second");
  // Same slot and generation in a new world: only the table tells them apart.
  EXPECT_EQ(old.object.id().index, fresh.object.id().index);
  EXPECT_EQ(old.object.id().gen, fresh.object.id().gen);
  EXPECT_FALSE(old.object);
  EXPECT_EQ(old.object.get(), nullptr);
  EXPECT_FALSE(old.probe);
  EXPECT_FALSE(old.component);
  EXPECT_EQ(fresh.probe->label, "second");
  EXPECT_EQ(fresh.object->name(), "Child");
}

TEST(TwoEnginesTest, AHandleIsCheckedForItsTableAndItsType) {
  TestEngine t;
  Kept k = buildTree(*t.engine, "p");
  // An object's id used as a component handle, and the other way round.
  EXPECT_FALSE(Ref<Component>::fromId(k.object.id()));
  EXPECT_FALSE(ObjectRef(k.component.id()));
  // A component of another type behind a typed handle.
  EXPECT_FALSE(Ref<Keeper>::fromId(k.probe.id()));
  EXPECT_TRUE(Ref<Probe>::fromId(k.probe.id()));
  EXPECT_TRUE(Ref<Component>::fromId(k.probe.id()));
}

TEST(TwoEnginesTest, TheSecondEngineStartsWithFreshServices) {
  std::shared_ptr<Mesh> box;
  int kept = 0;
  {
    TestEngine first;
    Input::setAxis("Horizontal", 1);
    UiScreen::setSize(Vec2(640, 480));
    box = Mesh::builtin("box");
    Log::addSink([&kept](const LogLine&) { ++kept; });
    engineLocal<int>() = 5;
  }
  TestEngine second;
  EXPECT_EQ(Input::getAxis("Horizontal"), 0);
  EXPECT_EQ(UiScreen::size(), Vec2(1280, 720));
  EXPECT_NE(Mesh::builtin("box"), box) << "caches belong to the engine";
  EXPECT_EQ(engineLocal<int>(), 0);
  Log::warning("TwoEnginesTest", "after the first engine");
  EXPECT_EQ(kept, 0) << "a sink added while the first engine ran ended with it";
}

}  // namespace
}  // namespace tr::test
