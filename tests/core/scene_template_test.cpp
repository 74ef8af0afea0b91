// A scene loaded again from an unchanged file is copied from a template of
// it: each load makes what building the file makes (names, fields, the
// references between its roots, the order its components run in), and a
// changed file is built from its new content.
#include <gtest/gtest.h>

#include "core/probe_components.h"
#include "platform/core/log.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

json probeScene(const std::string& label) {
  return {{"objects",
           {{{"name", "A"},
             {"position", {1, 2, 3}},
             {"components", {{{"type", "Probe"}, {"label", label + "-a"}, {"other", "@B/Child"}, {"peer", "@B#Probe"}}}},
             {"children", {{{"name", "Off"}, {"active", false}}}}},
            {{"name", "B"},
             {"components", {{{"type", "Probe"}, {"label", label + "-b"}, {"list", {"@A", "@A/Off"}}}}},
             {"children", {{{"name", "Child"}, {"components", {{{"type", "Probe"}, {"label", label + "-c"}}}}}}}},
            // a prefab's copy with a component of its own: made after the prefab's, so it runs after them
            {{"prefab", "Crate"}, {"name", "P"}, {"components", {{{"type", "Probe"}, {"label", label + "-d"}}}}}}}};
}

class SceneTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.writeScene("Probes", probeScene("p"));
    t.writeScene("Empty", {{"objects", json::array()}});
    t.writePrefab("Crate", {{"object", {{"name", "Crate"}, {"children", {{{"name", "Lid"}, {"components", {{{"type", "Probe"}, {"label", "lid"}}}}}}}}}});
    t.setScenes({"Probes", "Empty"});
  }
  // What one load makes, as text: objects, activity, poses, fields and
  // where each reference points; and the moments of the first frame.
  std::string load() {
    EXPECT_TRUE(t.engine->scenes().loadNow(1));  // the unload's moments stay out of the journal
    journal().clear();
    EXPECT_TRUE(t.engine->scenes().loadNow(0));
    t.frames(1);
    std::string out;
    for (const std::string& j : journal()) out += j + " ";
    for (GameObject* r : t.world().roots(t.engine->scenes().activeScene()))
      r->visit([&](GameObject& o) {
        out += "\n" + o.path() + (o.activeInHierarchy() ? " on " : " off ") +
               std::to_string(o.transform().position().y);
        for (Probe* p : o.getComponents<Probe>()) {
          out += " " + p->label + " other=" + (p->other ? p->other->path() : "-") +
                 " peer=" + (p->peer ? p->peer->label : "-") + " list=";
          for (const ObjectRef& l : p->list) out += (l ? l->path() : "-") + ",";
          EXPECT_TRUE(!p->other || !p->other->isTemplate()) << "a reference into the template";
          EXPECT_TRUE(!p->peer || !p->peer->gameObject().isTemplate()) << "a reference into the template";
        }
      });
    return out;
  }
  TestEngine t;
};

TEST_F(SceneTemplateTest, EveryLoadMakesWhatBuildingTheFileMakes) {
  const std::string built = load();
  ASSERT_NE(built.find("p-a other=B/Child peer=p-b"), std::string::npos) << built;
  ASSERT_NE(built.find("lid:update p-d:update"), std::string::npos) << built;
  const size_t objects = t.world().objectCount();
  EXPECT_EQ(load(), built) << "the second load, which keeps a template";
  EXPECT_EQ(t.world().objectCount(), objects + 6) << "the scene's six objects, once, in the template";
  for (int i = 0; i < 3; ++i) EXPECT_EQ(load(), built) << "a load copied from the template";
  EXPECT_EQ(t.world().objectCount(), objects + 6);
  EXPECT_EQ(t.world().findObjectsOfType<Probe>(true).size(), 5u) << "the template is in no scene";
}

TEST_F(SceneTemplateTest, AChangedFileIsBuiltFromItsNewContent) {
  load();
  load();
  load();
  t.writeScene("Probes", probeScene("q"));
  const std::string changed = load();
  EXPECT_NE(changed.find("q-a other=B/Child peer=q-b"), std::string::npos) << changed;
  EXPECT_EQ(changed.find("p-"), std::string::npos) << changed;
  EXPECT_EQ(load(), changed);
  EXPECT_EQ(load(), changed);
  // Another scene between two loads leaves the template as it is.
  ASSERT_TRUE(t.engine->scenes().loadNow(1));
  EXPECT_EQ(load(), changed);
}

}  // namespace
}  // namespace tr::test
