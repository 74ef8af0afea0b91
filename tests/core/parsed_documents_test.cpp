#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/probe_components.h"
#include "platform/core/engine.h"
#include "platform/core/parsed_documents.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

// Engines started one after another with one store, as a test run or a
// benchmark starts them.
class SharedPrefabsTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(files.dir() / "prefabs"); }
  void writeCoin(const std::string& label) {
    files.writePrefab("Coin", {{"object", {{"name", "Coin"}, {"components", {{{"type", "Probe"}, {"label", label}}}}}}});
  }
  std::string coinLabelInFreshEngine() {
    files.engine.reset();
    EngineOptions o;
    o.inMemoryPrefs = true;
    o.assetDir = files.dir().string();
    o.parsedDocuments = documents;
    Engine e(o);
    GameObject* coin = e.instantiatePrefab("Coin");
    return coin ? coin->getComponent<Probe>()->label : "(none)";
  }
  std::string path() const { return (files.dir() / "prefabs" / "Coin.json").string(); }
  TestEngine files;  // the asset folder; its own engine is not used
  std::shared_ptr<ParsedDocuments> documents = std::make_shared<ParsedDocuments>();
};

TEST_F(SharedPrefabsTest, EnginesGivenOneStoreShareOneParseOfAFile) {
  writeCoin("first");
  EXPECT_EQ(coinLabelInFreshEngine(), "first");
  std::string err;
  auto parsed = documents->get(path(), err);
  EXPECT_EQ(coinLabelInFreshEngine(), "first");
  EXPECT_EQ(documents->get(path(), err), parsed) << "the second engine used the first one's parse";
  EXPECT_EQ(documents->size(), 1u);
}

TEST_F(SharedPrefabsTest, AFileChangedOnDiskIsParsedAgain) {
  writeCoin("first");
  EXPECT_EQ(coinLabelInFreshEngine(), "first");
  writeCoin("other");  // the same size, likely within the same file-clock tick
  EXPECT_EQ(coinLabelInFreshEngine(), "other");
}

TEST_F(SharedPrefabsTest, ABrokenFileIsNotKeptAndEachEngineReportsIt) {
  files.writeRaw("prefabs/Coin.json", "{\"object\": ");
  EXPECT_EQ(coinLabelInFreshEngine(), "(none)");
  std::string err;
  EXPECT_EQ(documents->get(path(), err), nullptr);
  EXPECT_NE(err.find("Coin.json"), std::string::npos) << err;
  EXPECT_EQ(documents->size(), 0u);
  writeCoin("mended");
  EXPECT_EQ(coinLabelInFreshEngine(), "mended");
}

// A file rewritten within one tick of the file clock, at the same size, is
// still seen as changed: the bytes decide, not the file's times.
TEST(SceneReload, ASceneRewrittenAtTheSameSizeLoadsItsNewContent) {
  TestEngine t;
  t.writeScene("S", {{"objects", {{{"name", "Aaaa"}}}}});
  t.setScenes({"S"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  ASSERT_NE(t.world().find("Aaaa"), nullptr);
  t.writeScene("S", {{"objects", {{{"name", "Bbbb"}}}}});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  EXPECT_EQ(t.world().find("Aaaa"), nullptr);
  EXPECT_NE(t.world().find("Bbbb"), nullptr);
}

}  // namespace
}  // namespace tr::test
