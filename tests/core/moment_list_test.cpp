// The world walks only the enabled components that have a moment, in
// creation order, whatever happened to them since (disabled, destroyed,
// enabled again, enabled by another component during the walk).
#include <gtest/gtest.h>

#include <algorithm>

#include "core/probe_components.h"
#include "platform/core/game_object.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

// Only an update; it flips other components when it runs.
class Switcher : public Component {
 public:
  TR_COMPONENT(Switcher)
  std::vector<Component*> enable, disable;
  GameObject* activate = nullptr;
  void update() override {
    journal().push_back("switch:update");
    for (Component* c : disable) c->setEnabled(false);
    for (Component* c : enable) c->setEnabled(true);
    if (activate) activate->setActive(true);
    enable.clear();
    disable.clear();
    activate = nullptr;
  }
  static void reflect(TypeBuilder<Switcher>&) {}
};

// Moments through a base class still count; a type without any has none.
class LateOnly : public Component {
 public:
  TR_COMPONENT(LateOnly)
  void lateUpdate() override {}
  static void reflect(TypeBuilder<LateOnly>&) {}
};
class LateChild : public LateOnly {
 public:
  TR_COMPONENT(LateChild)
  static void reflect(TypeBuilder<LateChild>&) {}
};
class NoMoments : public Component {
 public:
  TR_COMPONENT(NoMoments)
  void start() override {}
  static void reflect(TypeBuilder<NoMoments>&) {}
};

class MomentListTest : public ::testing::Test {
 protected:
  void SetUp() override { journal().clear(); }
  Probe* probe(const std::string& label) {
    GameObject* o = t.engine->createObject(label);
    auto* p = o->addComponent<Probe>();
    p->label = label;
    return p;
  }
  // The labels that ran the moment in the last frame, in order.
  std::vector<std::string> ran(const std::string& moment) {
    journal().clear();
    t.frames(1);
    std::vector<std::string> out;
    for (const std::string& e : journal()) {
      const size_t colon = e.find(':');
      if (e.substr(colon + 1) == moment) out.push_back(e.substr(0, colon));
    }
    return out;
  }
  using Labels = std::vector<std::string>;
  TestEngine t;
};

TEST_F(MomentListTest, TypesKnowTheirMoments) {
  EXPECT_EQ(Probe::staticType().moments, kMomentFixedUpdate | kMomentUpdate | kMomentLateUpdate);
  EXPECT_EQ(Switcher::staticType().moments, kMomentUpdate);
  EXPECT_EQ(LateOnly::staticType().moments, kMomentLateUpdate);
  EXPECT_EQ(LateChild::staticType().moments, kMomentLateUpdate) << "inherited from a base that overrides it";
  EXPECT_EQ(NoMoments::staticType().moments, 0);
}

TEST_F(MomentListTest, CreationOrderHoldsAcrossDisableDestroyAndEnable) {
  Probe* a = probe("a");
  Probe* b = probe("b");
  Probe* c = probe("c");
  Probe* d = probe("d");
  EXPECT_EQ(ran("update"), (Labels{"a", "b", "c", "d"}));

  b->setEnabled(false);
  c->gameObject().setActive(false);
  EXPECT_EQ(ran("update"), (Labels{"a", "d"}));
  EXPECT_EQ(ran("fixed"), (Labels{"a", "d"}));
  EXPECT_EQ(ran("late"), (Labels{"a", "d"}));

  // Enabled again in the opposite order: each takes its creation place back.
  c->gameObject().setActive(true);
  b->setEnabled(true);
  t.world().destroy(a->gameObject().ref());
  EXPECT_EQ(ran("update"), (Labels{"a", "b", "c", "d"})) << "destruction waits for the end of the frame";
  Probe* e = probe("e");
  EXPECT_EQ(ran("update"), (Labels{"b", "c", "d", "e"})) << "the newest runs last";

  // A slot freed by a destroyed component is reused by a newer one: it still runs last.
  t.world().destroy(b);
  t.frames(1);
  Probe* f = probe("f");
  t.frames(1);
  EXPECT_EQ(ran("update"), (Labels{"c", "d", "e", "f"}));
  (void)d;
  (void)e;
  (void)f;
}

TEST_F(MomentListTest, ComponentsSwitchedDuringAWalk) {
  Probe* early = probe("early");
  GameObject* so = t.engine->createObject("switch");
  auto* sw = so->addComponent<Switcher>();
  Probe* late = probe("late");
  Probe* gone = probe("gone");
  Probe* parked = probe("parked");
  t.frames(1);  // everything started
  early->setEnabled(false);
  late->setEnabled(false);
  parked->gameObject().setActive(false);

  // Enabled by the switch during the walk: a place still ahead runs in
  // this walk, a place already passed waits for the next frame. A
  // component disabled before its turn does not run.
  sw->enable = {early, late};
  sw->disable = {gone};
  sw->activate = &parked->gameObject();
  EXPECT_EQ(ran("update"), (Labels{"switch", "late", "parked"}));
  EXPECT_EQ(ran("update"), (Labels{"early", "switch", "late", "parked"}));

  // Disabled and enabled again in one walk: it runs once, at its place.
  sw->disable = {late};
  sw->enable = {late};
  EXPECT_EQ(ran("update"), (Labels{"early", "switch", "late", "parked"}));

  (void)gone;
}

TEST_F(MomentListTest, ComponentDisablingItselfDoesNotSkipTheNext) {
  GameObject* so = t.engine->createObject("switch");
  auto* sw = so->addComponent<Switcher>();
  Probe* next = probe("next");
  t.frames(1);
  sw->disable = {sw};
  EXPECT_EQ(ran("update"), (Labels{"switch", "next"}));
  EXPECT_EQ(ran("update"), (Labels{"next"}));
  (void)next;
}

}  // namespace
}  // namespace tr::test
