#include <gtest/gtest.h>

#include "core/probe_components.h"
#include "platform/core/log.h"
#include "platform/core/prefab_library.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

class PrefabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    t.writeScene("S", {{"objects", {{{"name", "Outside"}}}}});
    t.setScenes({"S"});
    ASSERT_TRUE(t.engine->scenes().loadNow(0));
  }
  TestEngine t;
};

TEST_F(PrefabTest, CopyRemapsInsideReferencesAndKeepsOutsideOnes) {
  GameObject* outside = t.world().find("Outside");
  GameObject* root = t.engine->createObject("Root");
  GameObject* kid = t.engine->createObject("Kid", root->ref());
  auto* rp = root->addComponent<Probe>();
  auto* kp = kid->addComponent<Probe>();
  rp->label = "root";
  rp->other = kid->ref();        // inside
  rp->peer = kp;                 // inside, component
  rp->list = {kid->ref(), outside->ref()};
  kp->other = outside->ref();    // outside
  journal().clear();
  GameObject* copy = t.engine->instantiate(*root);
  ASSERT_NE(copy, root);
  GameObject* kidCopy = copy->findChild("Kid");
  ASSERT_NE(kidCopy, nullptr);
  auto* crp = copy->getComponent<Probe>();
  EXPECT_EQ(crp->label, "root");
  EXPECT_EQ(crp->other.get(), kidCopy);
  EXPECT_EQ(crp->peer.get(), kidCopy->getComponent<Probe>());
  EXPECT_EQ(crp->list[0].get(), kidCopy);
  EXPECT_EQ(crp->list[1].get(), outside);
  EXPECT_EQ(kidCopy->getComponent<Probe>()->other.get(), outside);
  // the copy's creation moments ran once it was complete
  EXPECT_EQ(journal().front(), "root:awake");
}

TEST_F(PrefabTest, TemplateLoadsOnFirstUseAndNeverRuns) {
  t.writePrefab("Coin", {{"object", {{"name", "Coin"}, {"tag", "Coins"},
                                     {"components", {{{"type", "Probe"}, {"label", "coin"}, {"other", "@Coin/Mesh"}}}},
                                     {"children", {{{"name", "Mesh"}}}}}}});
  EXPECT_FALSE(t.engine->prefabs().isLoaded("Coin"));
  GameObject* a = t.engine->instantiatePrefab("Coin");
  GameObject* b = t.engine->instantiatePrefab("Coin");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(t.engine->prefabs().loadedCount(), 1u);
  EXPECT_EQ(a->getComponent<Probe>()->other.get(), a->findChild("Mesh"));
  EXPECT_EQ(b->getComponent<Probe>()->other.get(), b->findChild("Mesh"));
  EXPECT_EQ(a->tag(), "Coins");
  t.frames(1);
  int updates = 0;
  for (auto& j : journal()) updates += j == "coin:update";
  EXPECT_EQ(updates, 2) << "two copies update; the template does not";
  EXPECT_EQ(t.world().findAllWithTag("Coins").size(), 2u);
}

TEST_F(PrefabTest, PrefabInsideSceneFileAndGenerators) {
  t.engine->prefabs().addGenerator("gen/", [](std::string_view name) -> std::optional<json> {
    return json{{"object", {{"name", std::string(name.substr(4))}, {"components", {{{"type", "Probe"}, {"label", "g"}}}}}}};
  });
  t.writeScene("P", {{"objects", {{{"prefab", "gen/Thing"}, {"name", "Placed"}, {"position", {1, 2, 3}}},
                                  {{"name", "User"}, {"components", {{{"type", "Probe"}, {"other", "@Placed"}}}}}}}});
  t.setScenes({"S", "P"});
  ASSERT_TRUE(t.engine->scenes().loadNow(1));
  GameObject* placed = t.world().find("Placed");
  ASSERT_NE(placed, nullptr);
  EXPECT_FLOAT_EQ(placed->transform().position().y, 2);
  EXPECT_EQ(t.world().find("User")->getComponent<Probe>()->other.get(), placed);
}

TEST_F(PrefabTest, OnlyTheLastFewGeneratedTemplatesAreKept) {
  // Generated templates of 20 objects each, as a long run through generated levels makes them.
  int made = 0;
  t.engine->prefabs().addGenerator("lvl/", [&](std::string_view name) -> std::optional<json> {
    ++made;
    json kids = json::array();
    for (int i = 0; i < 19; ++i) kids.push_back({{"name", "Part" + std::to_string(i)}});
    return json{{"object", {{"name", std::string(name.substr(4))}, {"children", kids}}}};
  });
  t.writeRaw("prefabs/FromFile.json", R"({"object": {"name": "F"}})");
  ASSERT_NE(t.engine->prefabs().get("FromFile"), nullptr);
  t.frames(1);
  const size_t before = t.world().objectCount();
  GameObject* kept = nullptr;
  for (int n = 1; n <= 30; ++n) {
    GameObject* copy = t.engine->instantiatePrefab("lvl/" + std::to_string(n));
    ASSERT_NE(copy, nullptr) << n;
    if (n == 1) kept = copy;
    t.frames(1);
    copy->setActive(n == 1);  // the copy in the scene is the scene's, whatever happens to its template
  }
  EXPECT_EQ(t.world().objectCount(), before + 30 * 20 + PrefabLibrary::kGeneratedKept * 20) << "30 copies, and templates of the last few";
  EXPECT_EQ(made, 30);
  EXPECT_TRUE(t.engine->prefabs().isLoaded("lvl/30"));
  EXPECT_FALSE(t.engine->prefabs().isLoaded("lvl/1"));
  EXPECT_TRUE(t.engine->prefabs().isLoaded("FromFile")) << "templates from files stay";
  EXPECT_NE(kept->findChild("Part18"), nullptr);

  // A template in use stays; one gone is made again on its next use.
  t.engine->prefabs().get("lvl/27");
  for (int n = 31; n <= 33; ++n) t.engine->prefabs().get("lvl/" + std::to_string(n));
  EXPECT_TRUE(t.engine->prefabs().isLoaded("lvl/27")) << "used again lately";
  ASSERT_NE(t.engine->instantiatePrefab("lvl/1"), nullptr);
  EXPECT_EQ(made, 34);
}

TEST_F(PrefabTest, BrokenPrefabIsAnErrorNotACrash) {
  t.writeRaw("prefabs/Bad.json", R"({"object": {"name": "B", "components": [{"type": "Probe", "label": []}]}})");
  LogCapture log;
  EXPECT_EQ(t.engine->instantiatePrefab("Bad"), nullptr);
  EXPECT_EQ(t.engine->instantiatePrefab("Missing"), nullptr);
  EXPECT_EQ(t.engine->instantiatePrefab("../etc/passwd"), nullptr);
  EXPECT_TRUE(log.contains("field 'label'", LogLevel::Error));
  EXPECT_TRUE(log.contains("Missing", LogLevel::Error));
}

TEST_F(PrefabTest, OperationsByNameAndBindings) {
  GameObject* o = t.engine->createObject("O");
  auto* p = o->addComponent<Probe>();
  EXPECT_TRUE(p->callOperation("Ping", {}));
  EXPECT_TRUE(p->callOperation("Add", 5));
  EXPECT_EQ(p->calls, 6);
  LogCapture log;
  EXPECT_FALSE(p->callOperation("Add", std::string("x")));
  EXPECT_FALSE(p->callOperation("Nope", {}));
  EXPECT_EQ(log.lines().size(), 2u);
  // debug dump of declared fields
  auto dump = p->type().dumpFields(p);
  EXPECT_EQ(dump["label"], "");
  EXPECT_TRUE(dump.contains("peer"));
}

}  // namespace
}  // namespace tr::test
