// The free-drive set-up: it runs only when "Enviornment" reads 1.
#include <gtest/gtest.h>

#include "level/FreeEnvio.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

// Loads a small scene built in code and looks at what FreeEnvio did to it. The scene starts in the
// opposite state to free drive: city, bike camera and PlayUi off, "time" on, and the rig away from
// the start point, so each change shows. With the key at 1 the objects must switch over; with
// other values they must stay as written here, while the time scale becomes 1 either way.
// Preferences have to be written before load(), since the component does its work during the load
// and no frame is run before the checks.
json freeScene() {
  json envio = {{"type", "FreeEnvio"},       {"City", "@City"},
                {"CityTileOne", "@City/A"},  {"CityTileTwo", "@City/B"},
                {"freeStartPoint", "@Start"}, {"bike", "@Bike"},
                {"MainCanvas", "@Canvas"}};
  // The order matters: MissingChildrenAreLoggedAndTheRestStillRuns reaches the bike as objects[3]
  // and the canvas as objects[4].
  return {{"objects",
           {{{"name", "Rig"}, {"position", {1, 2, 3}}, {"components", {envio}}},
            {{"name", "City"}, {"active", false}, {"children", {{{"name", "A"}}, {{"name", "B"}}}}},
            {{"name", "Start"}, {"position", {40, 0, -12}}, {"rotation", {0, 90, 0}}},
            {{"name", "Bike"}, {"children", {{{"name", "RMCMainCamera"}, {"active", false}}}}},
            {{"name", "Canvas"},
             {"children", {{{"name", "PlayUi"}, {"active", false}, {"children", {{{"name", "time"}}}}}}}}}}};
}

class FreeEnvioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the file is written here; loading waits for load(), so a test can still set keys or
    // write a changed scene under the same name.
    t.writeScene("Level", freeScene());
    t.setScenes({"Level"});
  }
  void load() { ASSERT_TRUE(t.engine->scenes().loadNow(0)); }
  GameObject& obj(const char* path) {
    std::string p(path);
    // Only the first slash splits the path: "Canvas/PlayUi/time" gives the root "Canvas" and hands
    // "PlayUi/time" to findChild(). Without a slash the whole path is the root's name.
    size_t slash = p.find('/');
    GameObject* root = nullptr;
    for (GameObject* r : t.world().roots(t.engine->scenes().activeScene()))
      if (r->name() == p.substr(0, slash)) root = r;
    EXPECT_NE(root, nullptr) << path;
    GameObject* o = slash == std::string::npos ? root : root->findChild(p.substr(slash + 1));
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  TestEngine t;
};

TEST_F(FreeEnvioTest, WithTheKeyTheSceneSwitchesToFreeDrive) {
  Prefs::setInt("Enviornment", 1);
  load();
  GameObject& rig = obj("Rig");
  EXPECT_NEAR(glm::distance(rig.transform().position(), Vec3(40, 0, -12)), 0, 1e-4f);
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1; the
  // absolute value accepts both.
  EXPECT_NEAR(std::abs(glm::dot(rig.transform().rotation(), obj("Start").transform().rotation())), 1, 1e-5f);
  EXPECT_TRUE(obj("City").activeInHierarchy());
  EXPECT_TRUE(obj("Bike/RMCMainCamera").activeInHierarchy());
  EXPECT_TRUE(obj("Canvas/PlayUi").activeInHierarchy());
  // Its parent is now on, so the object's own flag is what must have been cleared.
  EXPECT_FALSE(obj("Canvas/PlayUi/time").activeSelf());
}

// When present is false the key is not written at all and value is ignored, which keeps "Absent"
// apart from a stored zero.
struct KeyCase {
  const char* name;
  bool present;
  int value;
};

class FreeEnvioKeyTest : public FreeEnvioTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(FreeEnvioKeyTest, WithoutTheKeyOnlyTheTimeScaleIsSet) {
  if (GetParam().present) Prefs::setInt("Enviornment", GetParam().value);
  // Moved away from 1 first, so the 1 read after the load cannot simply be the value from before.
  t.engine->time().setTimeScale(0.25f);
  load();
  EXPECT_FLOAT_EQ(t.engine->time().timeScale(), 1.f);
  EXPECT_EQ(obj("Rig").transform().position(), Vec3(1, 2, 3));
  EXPECT_FALSE(obj("City").activeSelf());
  EXPECT_FALSE(obj("Bike/RMCMainCamera").activeSelf());
  EXPECT_FALSE(obj("Canvas/PlayUi").activeSelf());
  EXPECT_TRUE(obj("Canvas/PlayUi/time").activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Values, FreeEnvioKeyTest,
                         ::testing::Values(KeyCase{"Absent", false, 0}, KeyCase{"Zero", true, 0},
                                           KeyCase{"Two", true, 2}, KeyCase{"MinusOne", true, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FreeEnvioTest, WithTheKeyTheTimeScaleIsOneToo) {
  Prefs::setInt("Enviornment", 1);
  // Starts from a stopped clock, the case where a scale left as it was would be easiest to notice.
  t.engine->time().setTimeScale(0);
  load();
  EXPECT_FLOAT_EQ(t.engine->time().timeScale(), 1.f);
}

TEST_F(FreeEnvioTest, MissingChildrenAreLoggedAndTheRestStillRuns) {
  json doc = freeScene();
  // Both edits leave the references in the component intact; only the children looked up by name
  // below those objects are gone.
  doc["objects"][3]["children"] = json::array();                 // the bike has no camera
  doc["objects"][4]["children"][0]["children"] = json::array();  // PlayUi has no "time"
  t.writeScene("Level", doc);
  Prefs::setInt("Enviornment", 1);
  LogCapture log;
  load();
  EXPECT_TRUE(log.contains("\"RMCMainCamera\"", LogLevel::Error));
  EXPECT_TRUE(log.contains("\"time\"", LogLevel::Error));
  EXPECT_TRUE(obj("City").activeSelf());
  EXPECT_TRUE(obj("Canvas/PlayUi").activeSelf());
}

TEST_F(FreeEnvioTest, UnsetFieldsAreLoggedNotFollowed) {
  Prefs::setInt("Enviornment", 1);
  LogCapture log;
  auto* o = t.engine->createObject("Alone");
  // The object is active and has no scene data, so the component runs inside this call with its
  // fields empty. One log line per field shows that it goes on past the first empty one.
  o->addComponent<FreeEnvio>();
  EXPECT_TRUE(log.contains("'freeStartPoint'", LogLevel::Error));
  EXPECT_TRUE(log.contains("'City'", LogLevel::Error));
  EXPECT_TRUE(log.contains("'bike'", LogLevel::Error));
  EXPECT_TRUE(log.contains("'MainCanvas'", LogLevel::Error));
}

}  // namespace
}  // namespace tr::test
