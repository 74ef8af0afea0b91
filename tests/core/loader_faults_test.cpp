// Hostile and careless asset files: every one is refused whole with a
// message naming the file, the object path and the field, and the game goes
// on; none crashes, hangs or runs away.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "core/probe_components.h"
#include "level/GameManager.h"
#include "platform/core/log.h"
#include "platform/core/prefab_library.h"
#include "platform/core/scene_loader.h"
#include "platform/core/scene_loader_json.h"
#include "platform/render/material.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

std::string allErrors(const LogCapture& log) {
  std::string all;
  for (auto& l : log.lines())
    if (l.level == LogLevel::Error) all += l.message + "\n";
  return all;
}

// `inner` nested `depth` times as the only child.
std::string nestedChildren(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += R"({"name":"D","children":[)";
  s += "{}";
  for (int i = 0; i < depth; ++i) s += "]}";
  return s;
}

struct BadFile {
  const char* name;
  std::string text;
  std::vector<std::string> mentions;
};
void PrintTo(const BadFile& c, std::ostream* os) { *os << c.name; }

class BadSceneFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadSceneFile, IsRefusedWithWhereAndWhyAndTheGameGoesOn) {
  TestEngine t;
  t.writeScene("Good", {{"objects", {{{"name", "Alive"}}}}});
  t.writeRaw("scenes/Bad.json", GetParam().text);
  t.setScenes({"Good", "Bad"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  LogCapture log;
  EXPECT_FALSE(t.engine->scenes().loadNow(1));
  EXPECT_EQ(t.engine->scenes().activeBuildIndex(), 0);
  EXPECT_NE(t.world().find("Alive"), nullptr);
  std::string all = allErrors(log);
  EXPECT_NE(all.find("Bad.json"), std::string::npos) << all;
  for (auto& m : GetParam().mentions) EXPECT_NE(all.find(m), std::string::npos) << m << "\n" << all;
  EXPECT_LT(log.lines().size(), 12u) << all;
  t.frames(2);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadSceneFile,
    ::testing::Values(
        BadFile{"NumberOverflow", R"({"objects":[{"name":"Car","children":[{"name":"Wheel","position":[0,1e400,0]}]}]})",
                {"object 'Car/Wheel'", "field 'position[1]'", "number overflow parsing '1e400'", "line 1"}},
        BadFile{"NumberOverflowInAComponent",
                "{\"objects\":[{\"name\":\"A\",\n\"components\":[{\"type\":\"Probe\"},{\"type\":\"Probe\",\"label\":-1e999}]}]}",
                {"object 'A'", "field 'components[1].label'", "number overflow", "line 2"}},
        BadFile{"FloatOutOfRange", R"({"objects":[{"name":"A","position":[0,1e300,0]}]})",
                {"object 'A'", "field 'position'", "out of range"}},
        BadFile{"ScaleOutOfRange", R"({"objects":[{"name":"A","scale":-1e39}]})", {"field 'scale'", "out of range"}},
        BadFile{"DeepChildren", "{\"objects\":[" + nestedChildren(5000) + "]}", {"nested deeper than 256 levels"}},
        BadFile{"UnsignedScore", R"({"objects":[{"name":"GM","components":[{"type":"GameManager","awardScore":18446744073709551615}]}]})",
                {"object 'GM'", "field 'awardScore'", "out of 32-bit range"}},
        BadFile{"HugeFloatAsInt", R"({"objects":[{"name":"GM","components":[{"type":"GameManager","awardScore":1e30}]}]})",
                {"field 'awardScore'", "expected an integer"}},
        BadFile{"RangePastTheGuard",
                R"({"objects":[{"name":"GM","components":[{"type":"GameManager","Mode1Level":{"pattern":"L{}","from":-2147483648,"to":2147483647}}]}]})",
                {"field 'Mode1Level'", "longer than 100000"}},
        BadFile{"RangeOutOf32Bits",
                R"({"objects":[{"name":"GM","components":[{"type":"GameManager","Mode1Level":{"pattern":"L{}","from":1,"to":4294967297}}]}]})",
                {"field 'Mode1Level'", "32-bit integers"}},
        BadFile{"ReferenceNamesAnotherType",
                R"({"objects":[{"name":"A","components":[{"type":"Probe"}]},{"name":"B","components":[{"type":"Probe","peer":"@A#Camera"}]}]})",
                {"object 'B'", "field 'peer'", "\"@A\" has no Camera"}},
        BadFile{"NumericName", R"({"objects":[{"name":7}]})", {"field 'name'", "\"name\" must be a string"}},
        BadFile{"SceneNameNotAString", R"({"name":5,"objects":[]})", {"field 'name'", "must be a string"}},
        BadFile{"SettingsNotAnObject", R"({"settings":[1,2],"objects":[]})", {"field 'settings'", "must be an object"}},
        BadFile{"SkyNotAName", R"({"settings":{"sky":3},"objects":[]})", {"field 'settings.sky'", "a sky is a name"}},
        BadFile{"FogOutOfRange", R"({"settings":{"fog":[1,1e300]},"objects":[]})", {"field 'settings.fog'"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoaderFaults, ARangeEndingAtTheLargestIntegerStopsThere) {
  TestEngine t;
  json list = json::parse(
      R"([{"name":"GM","components":[{"type":"GameManager","Mode1Level":{"pattern":"L{}","from":2147483640,"to":2147483647}}]}])");
  std::vector<GameObject*> roots;
  std::vector<std::string> errors;
  ASSERT_TRUE(SceneLoader::build(list, "Range.json", 5, roots, errors));
  const auto& levels = roots[0]->getComponent<GameManager>()->Mode1Level;
  ASSERT_EQ(levels.size(), 8u);
  EXPECT_EQ(levels.front().name, "L2147483640");
  EXPECT_EQ(levels.back().name, "L2147483647");
  for (GameObject* r : roots) t.world().destroyNow(r);
}

TEST(LoaderFaults, AReferenceNamingItsFieldsOwnTypeStillBindsAnyComponentOfIt) {
  TestEngine t;
  t.writeScene("S", {{"objects", {{{"name", "A"}, {"components", {{{"type", "Probe"}, {"label", "a"}}}}},
                                  {{"name", "B"}, {"components", {{{"type", "Probe"}, {"peer", "@A#Probe"}}}}}}}});
  t.setScenes({"S"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  EXPECT_EQ(t.world().find("B")->getComponent<Probe>()->peer.get(), t.world().find("A")->getComponent<Probe>());
}

TEST(LoaderFaults, GeneratedDocumentsNestedTooDeepAreRefused) {
  TestEngine t;
  json inner = json::object({{"name", "Leaf"}});
  for (int i = 0; i < SceneLoader::kMaxObjectDepth + 5; ++i) inner = {{"name", "D"}, {"children", {inner}}};
  LogCapture log;
  std::string err;
  EXPECT_EQ(t.engine->prefabs().addFromJson("Deep", {{"object", inner}}, &err), nullptr);
  EXPECT_NE(err.find("nested deeper than 64 levels"), std::string::npos) << err;
  EXPECT_EQ(t.world().roots(0).size(), 0u) << "nothing of the refused prefab stays";
}

TEST(LoaderFaults, PrefabsInsidePrefabsTooDeepAreRefused) {
  TestEngine t;
  for (int i = 0; i < 40; ++i)
    t.writePrefab("P" + std::to_string(i), {{"object", {{"name", "P"}, {"children", {{{"prefab", "P" + std::to_string(i + 1)}}}}}}});
  t.writePrefab("P40", {{"object", {{"name", "End"}}}});
  std::string err;
  LogCapture log;
  EXPECT_EQ(t.engine->prefabs().get("P0", &err), nullptr);
  EXPECT_NE(err.find("deeper than 16 levels"), std::string::npos) << err;
}

TEST(LoaderFaults, ABrokenPrefabIsReadAndReportedOnceHoweverOftenItIsUsed) {
  TestEngine t;
  t.writeRaw("prefabs/Broken.json", R"({"object":{"name":"B","position":[1e400,0,0]}})");
  json objects = json::array();
  for (int i = 0; i < 500; ++i) objects.push_back({{"prefab", "Broken"}, {"name", "B" + std::to_string(i)}});
  t.writeScene("Uses", {{"objects", objects}});
  t.writeScene("AlsoUses", {{"objects", {{{"prefab", "Broken"}}}}});
  t.setScenes({"Uses", "AlsoUses"});
  LogCapture log;
  EXPECT_FALSE(t.engine->scenes().loadNow(0));
  EXPECT_FALSE(t.engine->scenes().loadNow(1));
  std::string all = allErrors(log);
  EXPECT_LT(log.lines().size(), 10u) << all;
  EXPECT_NE(all.find("number overflow"), std::string::npos) << all;
  EXPECT_NE(all.find("used 499 more time(s)"), std::string::npos) << all;
  // a later use answers from the first report, without reading the file again
  std::filesystem::remove(t.dir() / "prefabs" / "Broken.json");
  std::string err;
  EXPECT_EQ(t.engine->prefabs().get("Broken", &err), nullptr);
  EXPECT_NE(err.find("number overflow"), std::string::npos) << err;
}

TEST(LoaderFaults, AFileNestedThousandsDeepGetsAShortLine) {
  TestEngine t;
  t.writeRaw("scenes/Deep.json", "{\"objects\":[" + nestedChildren(5000) + "]}");
  nlohmann::json doc;
  std::string err;
  EXPECT_FALSE(SceneLoader::readJson((t.dir() / "scenes" / "Deep.json").string(), doc, err));
  EXPECT_LT(err.size(), 600u) << err;
  EXPECT_NE(err.find(" levels ..."), std::string::npos) << "the path says it was cut: " << err;
  EXPECT_NE(err.find("nested deeper than 256 levels"), std::string::npos) << err;
}

TEST(LoaderFaults, ObjectsPastTheDepthWithLongNamesGetAShortLine) {
  TestEngine t;
  json leaf = json::object({{"name", std::string(300, 'n')}});
  for (int i = 0; i < 70; ++i) leaf = json::object({{"name", std::string(300, 'a' + i % 26)}, {"children", {leaf}}});
  std::vector<GameObject*> roots;
  std::vector<std::string> errors;
  EXPECT_FALSE(SceneLoader::build(json::array({leaf}), "Deep.json", 5, roots, errors));
  ASSERT_FALSE(errors.empty());
  for (const std::string& e : errors) EXPECT_LT(e.size(), 600u) << e.substr(0, 2000);
  EXPECT_NE(errors[0].find("nested deeper than"), std::string::npos) << errors[0].substr(0, 2000);
}

TEST(LoaderFaults, AFifoInPlaceOfASceneIsRefusedAtOnce) {
  TestEngine t;
  t.setScenes({"Pipe"});
  ASSERT_EQ(mkfifo((t.dir() / "scenes" / "Pipe.json").c_str(), 0644), 0);
  LogCapture log;
  EXPECT_FALSE(t.engine->scenes().loadNow(0));  // would block for ever in a plain open()
  EXPECT_TRUE(log.contains("is not a regular file", LogLevel::Error));
}

TEST(LoaderFaults, BuildListAndMaterialFilesNameWhereTheBadNumberIs) {
  TestEngine t;
  t.writeRaw("scenes/build.json", "{\"scenes\": [\"A\",\n 1e400]}");
  std::string err;
  EXPECT_FALSE(t.engine->scenes().loadBuildList(&err));
  EXPECT_NE(err.find("build.json', field 'scenes[1]': not valid JSON: number overflow parsing '1e400' (line 2"),
            std::string::npos)
      << err;

  t.writeRaw("materials/bad.json", R"({"paint": {"color": [1, 1e400, 0]}})");
  LogCapture log;
  EXPECT_EQ(Material::named("paint"), nullptr);
  std::string all = allErrors(log);
  EXPECT_NE(all.find("bad.json', field 'paint.color[1]': not valid JSON: number overflow"), std::string::npos) << all;
}

TEST(LoaderFaults, AnOperationArgumentOutOfItsTypesRangeIsRefused) {
  TestEngine t;
  t.writeScene("S", {{"objects", {{{"name", "A"}, {"components", {{{"type", "Probe"}}}}}}}});
  t.setScenes({"S"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  auto* p = t.world().find("A")->getComponent<Probe>();
  LogCapture log;
  EXPECT_FALSE(p->callOperation("Add", OpArg(1e30)));  // int(1e30) would be undefined
  EXPECT_FALSE(p->callOperation("Add", OpArg(-3e9)));
  EXPECT_TRUE(log.contains("Probe.Add takes a 32-bit integer", LogLevel::Error));
  EXPECT_TRUE(p->callOperation("Add", OpArg(5.0)));
  EXPECT_EQ(p->calls, 5);
}

TEST(LoaderFaults, AssetJsonParseNeverThrows) {
  const std::vector<std::string> hostile = {"", "[", "1e400", "-1e400", "{\"a\":1e400}", std::string(300, '['),
                                            "\"\\ud800\"", "{\"a\":\"\xff\"}", "nul\0l", "[1,]"};
  for (auto& text : hostile) {
    json out;
    std::string err;
    EXPECT_FALSE(parseAssetJson(text, "f.json", out, err)) << text;
    EXPECT_EQ(err.rfind("'f.json'", 0), 0u) << err;
  }
}

}  // namespace
}  // namespace tr::test
