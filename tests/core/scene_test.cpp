/*
 * Loads scenes through a TestEngine and checks what lives on, what goes and what is refused.
 * `loadNow` switches at once, while `loadScene` only queues a switch that the next `frames` call
 * carries out, so the tests check state on both sides of that call. The journal and
 * `Keeper::Instance` are shared by all tests, while each test has its own engine. The broken-file
 * suite swaps a bad file in behind a good scene and reads the captured log for the reason.
 */
#include <gtest/gtest.h>

#include "core/probe_components.h"
#include "platform/core/log.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

// The Probe on "Local" carries the keeper object's name as its label, so with "Kit" its journal
// entries read "Kit:...", although they come from the object that does not persist.
json keeperScene(const std::string& objName, int value) {
  return {{"objects",
           {{{"name", objName}, {"components", {{{"type", "Keeper"}, {"value", value}}}}},
            {{"name", "Local"}, {"components", {{{"type", "Probe"}, {"label", objName}}}}}}}};
}

class SceneTest : public ::testing::Test {
 protected:
  // Both statics outlive a test's engine, so they are emptied before any scene loads. The order
  // given to `setScenes` sets the build indexes: Start is 0, Other is 1.
  void SetUp() override {
    journal().clear();
    Keeper::Instance.reset();
    t.writeScene("Start", keeperScene("Kit", 1));
    t.writeScene("Other", {{"objects", {{{"name", "X"}}}}});
    t.setScenes({"Start", "Other"});
  }
  TestEngine t;
};

TEST_F(SceneTest, PersistentSingletonSurvivesAndSecondCopyDestroysItself) {
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  Ref<Keeper> first = Keeper::Instance;
  ASSERT_TRUE(first);
  t.engine->scenes().loadScene("Other");
  EXPECT_EQ(t.engine->scenes().activeBuildIndex(), 0) << "a load waits for the end of the frame";
  t.frames(1);
  EXPECT_EQ(t.engine->scenes().activeBuildIndex(), 1);
  EXPECT_TRUE(first) << "persistent object survives the load";
  EXPECT_EQ(t.world().find("Local"), nullptr) << "the rest of the scene is gone";
  // back to the start-up scene: a second copy appears and removes itself
  t.engine->scenes().loadScene(0);
  // The queued load happens at the end of the first frame; the second leaves the duplicate Keeper
  // a frame to be gone before the count.
  t.frames(2);
  EXPECT_EQ(Keeper::Instance, first);
  EXPECT_EQ(t.world().findObjectsOfType<Keeper>().size(), 1u);
  EXPECT_NE(t.world().find("Local"), nullptr);
}

TEST_F(SceneTest, UnloadDisablesThenDestroys) {
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  t.frames(1);
  journal().clear();
  t.engine->scenes().loadScene(1);
  t.frames(1);
  // The frame still runs the old scene before the load, so only the last two entries belong to the
  // unload. They come from the Probe on "Local".
  std::vector<std::string> tail(journal().end() - 2, journal().end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Kit:disable", "Kit:destroy"}));
}

TEST_F(SceneTest, UnknownSceneIsRefused) {
  LogCapture log;
  EXPECT_FALSE(t.engine->scenes().loadScene("Nowhere"));
  // Two scenes are registered, so the valid indexes are 0 and 1.
  EXPECT_FALSE(t.engine->scenes().loadScene(7));
  EXPECT_TRUE(log.contains("Nowhere", LogLevel::Error));
}

TEST_F(SceneTest, TimeScaleSurvivesLoads) {
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  t.engine->time().setTimeScale(0.5f);
  t.engine->scenes().loadScene(1);
  t.frames(1);
  EXPECT_FLOAT_EQ(t.engine->time().timeScale(), 0.5f);
}

struct BrokenCase {
  const char* name;
  const char* text;
  std::vector<const char*> mentions;  // every message part expected
};

class BrokenSceneTest : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenSceneTest, RejectedWithFileObjectAndFieldAndGameGoesOn) {
  journal().clear();
  TestEngine t;
  t.writeScene("Good", {{"objects", {{{"name", "Alive"}, {"components", {{{"type", "Probe"}, {"label", "g"}}}}}}}});
  // Written as raw text because one case is not valid JSON and could not be built as a json value.
  t.writeRaw("scenes/Bad.json", GetParam().text);
  t.setScenes({"Good", "Bad"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  // Capturing starts after the good load, so the text searched below comes from the failing one.
  LogCapture log;
  t.engine->scenes().loadScene(1);
  t.frames(1);
  EXPECT_EQ(t.engine->scenes().activeBuildIndex(), 0) << "the current scene stays";
  EXPECT_NE(t.world().find("Alive"), nullptr);
  std::string all;
  for (auto& l : log.lines()) all += l.message + "\n";
  EXPECT_NE(all.find("Bad.json"), std::string::npos) << all;
  for (const char* m : GetParam().mentions) EXPECT_NE(all.find(m), std::string::npos) << m << "\n" << all;
  EXPECT_NE(all.find("was not loaded"), std::string::npos) << all;
  t.frames(2);  // and keeps running
}

// In ReferenceInList "@A" resolves to the object itself and "@B" to nothing, so the message must
// name the second entry, `list[1]`.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"BadJson", "{\"objects\": [ {\"name\": \"A\", ", {"not valid JSON"}},
        BrokenCase{"UnknownComponent", R"({"objects":[{"name":"Car","children":[{"name":"Wheel","components":[{"type":"Nope"}]}]}]})",
                   {"Car/Wheel", "unknown component type 'Nope'"}},
        BrokenCase{"WrongFieldType", R"({"objects":[{"name":"A","components":[{"type":"Probe","label":5}]}]})",
                   {"object 'A'", "field 'label'", "expected a string"}},
        BrokenCase{"UnknownField", R"({"objects":[{"name":"A","components":[{"type":"Probe","lable":"x"}]}]})",
                   {"no field 'lable'"}},
        BrokenCase{"UnresolvedReference",
                   R"({"objects":[{"name":"A","components":[{"type":"Probe","other":"@Missing/Thing"}]}]})",
                   {"object 'A'", "field 'other'", "@Missing/Thing", "does not resolve"}},
        BrokenCase{"ReferenceInList",
                   R"({"objects":[{"name":"A","components":[{"type":"Probe","list":["@A","@B"]}]}]})",
                   {"field 'list[1]'", "@B"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tr::test
