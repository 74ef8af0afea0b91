// The props content as the level and garage scenes place it: the prefabs,
// the sky list and the scene entries of level_entries.h.
#include <gtest/gtest.h>

#include <fstream>

#include "level/AllDirectionCamera.h"
#include "level/ChangeSkyBoxes.h"
#include "level/FreeEnvio.h"
#include "level/Generteterrain.h"
#include "level/NullParent.h"
#include "level/Obj_Rotator.h"
#include "level/PathPassenger.h"
#include "level/Rotate.h"
#include "level/ScreenShootCapture.h"
#include "level/TrainCurve.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "props/level_entries.h"
#include "props/props_assets.h"

namespace tr::test {
namespace {

using nlohmann::json;

// The position in this array ties a sky to its entry in `looks`, which is filled in the same
// order, so the failure messages can name both skies of a pair by index.
const char* kFiveSkies[] = {"sky_City", "sky_Mountains", "sky_Desert", "sky_Meadows", "sky_Night"};

TEST(SkyListTest, FiveSkiesThatLookClearlyDifferent) {
  std::ifstream in(std::string(TR_ASSET_DIR) + "/skies.json");
  const json doc = json::parse(in);
  std::vector<Vec4> looks;
  for (const char* name : kFiveSkies) {
    // The check must come before the lookups below: `doc` is const, and reading an absent key of a
    // const json object is undefined behaviour rather than an insertion.
    ASSERT_TRUE(doc.contains(name)) << name;
    Vec4 top, horizon;
    ASSERT_TRUE(parseHexColor(doc[name]["top"].get<std::string>(), top)) << name;
    ASSERT_TRUE(parseHexColor(doc[name]["horizon"].get<std::string>(), horizon)) << name;
    looks.push_back((top + horizon) * 0.5f);
    // The alpha slot carries the sum of the zenith's channels as a fourth coordinate for the
    // distance. Two skies with top and horizon swapped have the same average colour, yet tops
    // summing to 0.6 and 0.9 still put them 0.3 apart, above the 0.15 limit.
    looks.back().a = top.r + top.g + top.b;  // brightness of the zenith counts too
  }
  // Starting j at i + 1 compares each pair once and no sky with itself: five skies give ten
  // comparisons.
  for (size_t i = 0; i < looks.size(); ++i)
    for (size_t j = i + 1; j < looks.size(); ++j)
      EXPECT_GT(glm::distance(looks[i], looks[j]), 0.15f) << kFiveSkies[i] << " vs " << kFiveSkies[j];
}

class PropsContentTest : public ::testing::Test {
 protected:
  // Input is static state shared by the whole process. Some tests here set "Mouse X", so it is
  // reset on both sides of a test to keep an axis from turning a camera in the next one.
  void SetUp() override { Input::reset(); }
  void TearDown() override { Input::reset(); }
  // Loads a scene of the given objects over the real props content.
  void loadScene(json objects) {
    assets.t.writeScene("S", {{"settings", {{"sky", "default"}}}, {"objects", std::move(objects)}});
    assets.t.setScenes({"S"});
    // The capture starts just before the load, so the loop below judges what loading logged. Error
    // lines fail the test with their context; warnings are let through.
    LogCapture log;
    ASSERT_TRUE(assets.t.engine->scenes().loadNow(0));
    for (auto& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.context << ": " << l.message;
  }
  // Finds an object by path, inactive ones included. The part before the first slash is matched
  // against the root objects of the active scene and the rest goes to findChild:
  // "WorldProps/TrainLine/Train" becomes root "WorldProps" and child path "TrainLine/Train". A
  // path without a slash names the root itself.
  GameObject& at(const std::string& path) {
    size_t slash = path.find('/');
    GameObject* root = nullptr;
    for (GameObject* r : world().roots(assets.t.engine->scenes().activeScene()))
      if (r->name() == path.substr(0, slash)) root = r;
    GameObject* o = root && slash != std::string::npos ? root->findChild(path.substr(slash + 1)) : root;
    if (!o) ADD_FAILURE() << "no object " << path;
    return *o;
  }
  World& world() { return assets.t.world(); }
  void frames(int n) { assets.t.frames(n); }
  // GoogleTest builds a new fixture for each test, so each test gets its own engine and its own
  // copy of the content.
  PropsAssets assets;
};

// --- world props ---------------------------------------------------------

TEST_F(PropsContentTest, WorldPropsGroundIsNoiseShapedWithACollider) {
  loadScene({entries::worldProps()});
  frames(1);
  GameObject& ground = at("WorldProps/NoiseGround");
  auto mesh = ground.getComponent<MeshRenderer>()->mesh;
  ASSERT_NE(mesh, nullptr);
  // Neighbouring cells share no vertices: 120 x 150 cells with two triangles of three vertices
  // each make 108000.
  EXPECT_EQ(mesh->vertices.size(), 120u * 150u * 6u) << "a faceted grid: every cell owns its two triangles";
  // The bounds start at the wrong ends on purpose. With no vertices, hi - lo stays at -1 and the
  // spread check fails; a height outside 0 to 1 pushes lo or hi past its limit.
  float lo = 1, hi = 0;
  for (const Vec3& v : mesh->vertices) {
    lo = std::min(lo, v.y);
    hi = std::max(hi, v.y);
  }
  EXPECT_GE(lo, 0.f);
  EXPECT_LE(hi, 1.f);
  EXPECT_GT(hi - lo, 0.2f);
  auto* collider = ground.getComponent<MeshCollider>();
  ASSERT_NE(collider, nullptr);
  // Compares the pointers: the collider has to use the very mesh that is drawn, so that what is
  // seen and what is hit can't drift apart.
  EXPECT_EQ(collider->sharedMesh, mesh);
  // The ground lies below the road level of the level content (y = 0).
  EXPECT_LT(ground.transform().position().y + hi, 0.f);
}

TEST_F(PropsContentTest, TrainRunsItsLoopOnItsTrack) {
  loadScene({entries::worldProps()});
  GameObject& train = at("WorldProps/TrainLine/Train");
  auto* curve = train.getComponent<TrainCurve>();
  ASSERT_NE(curve, nullptr);
  ASSERT_EQ(curve->path.size(), 32u);
  for (auto& p : curve->path) ASSERT_TRUE(p);
  frames(1);
  // Points that stayed children of the train would move along with it, and it could never reach
  // them.
  for (auto& p : curve->path) EXPECT_FALSE(p->parent()) << "path points leave the train at the start";

  // Midpoints of the track segments, to check the train stays on its rails.
  std::vector<Vec3> rails;
  for (size_t i = 0; i < at("WorldProps/TrainLine/Track").childCount(); ++i)
    rails.push_back(at("WorldProps/TrainLine/Track").child(i)->transform().position());
  ASSERT_GT(rails.size(), 40u);
  std::vector<int> seen(32, 0);
  const Vec3 start = train.transform().position();
  float farthest = 0;
  // 3000 frames are a minute because a frame advances the game by 0.02 s.
  for (int f = 0; f < 3000; ++f) {  // a minute of play
    frames(1);
    // currentPos is the index of the path point the train is heading for. Counting it per frame
    // shows afterwards that none of the 32 points was skipped.
    ++seen[size_t(curve->currentPos)];
    const Vec3 p = train.transform().position();
    float nearest = 1e9f;
    // Height is dropped from both positions, so the train may ride above the rails. The distance
    // is to segment midpoints, so even a train exactly on the rails reads up to half a segment
    // length; the 3.5 limit has to leave room for that.
    for (const Vec3& r : rails) nearest = std::min(nearest, glm::distance(Vec3(p.x, 0, p.z), Vec3(r.x, 0, r.z)));
    ASSERT_LT(nearest, 3.5f) << "off its track at frame " << f;
    farthest = std::max(farthest, glm::distance(p, start));
  }
  for (int i = 0; i < 32; ++i) EXPECT_GT(seen[size_t(i)], 0) << "point " << i << " never approached";
  // Staying near the rails would also hold for a train that stands still, so it must get far from
  // its start as well.
  EXPECT_GT(farthest, 100.f);
  auto* line = at("WorldProps/TrainLine").getComponent<PathPassenger>();
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->nodes.size(), 32u);
  // The line and the train must agree on the route: node 5 and path point 5 are compared exactly,
  // without a tolerance.
  EXPECT_EQ(line->GetNodepos(5), curve->path[5]->transform().position());
}

TEST_F(PropsContentTest, WorldPropsSpin) {
  loadScene({entries::worldProps()});
  std::vector<Rotate*> wheels = at("WorldProps").getComponentsInChildren<Rotate>();
  std::vector<Obj_Rotator*> rotors = at("WorldProps").getComponentsInChildren<Obj_Rotator>();
  EXPECT_GE(wheels.size(), 4u);
  EXPECT_GE(rotors.size(), 4u);
  std::vector<Quat> before;
  for (auto* r : rotors) before.push_back(r->transform().localRotation());
  frames(10);
  for (size_t i = 0; i < rotors.size(); ++i) {
    EXPECT_EQ(rotors[i]->transformType, TransformType::ThreeDimensional);
    // The inverse of the old rotation times the new one is the turn made in between. Over ten
    // frames, 0.2 s, it must exceed 0.05 radians, about 3 degrees.
    EXPECT_GT(glm::angle(glm::inverse(before[i]) * rotors[i]->transform().localRotation()), 0.05f);
  }
}

// --- free drive ------------------------------------------------------------

TEST_F(PropsContentTest, FreeDriveOpensOnlyWithTheKey) {
  loadScene({entries::freeDrive()});
  EXPECT_FALSE(at("FreeDrive/City").activeSelf());
  EXPECT_FALSE(at("FreeDrive/bike/RMCMainCamera").activeSelf());
  EXPECT_FALSE(at("FreeDrive/MainCanvas/PlayUi").activeSelf());
  const Vec3 parked = at("FreeDrive/bike").transform().position();
  // The parked bike has to be well away from the start point, or the near-zero distance in the
  // next test would prove nothing.
  EXPECT_GT(glm::distance(parked, at("FreeDrive/freeStartPoint").transform().position()), 10.f);
}

TEST_F(PropsContentTest, FreeDriveWithTheKeyPutsTheBikeOnTheStart) {
  // The key has to be set before loading. No frame runs between the load and the checks below, so
  // the switch to free drive must happen while the scene is created.
  Prefs::setInt("Enviornment", 1);
  loadScene({entries::freeDrive()});
  GameObject& bike = at("FreeDrive/bike");
  GameObject& start = at("FreeDrive/freeStartPoint");
  EXPECT_NEAR(glm::distance(bike.transform().position(), start.transform().position()), 0, 1e-4f);
  // activeInHierarchy also needs the parents to be on, so these checks cover the whole chain above
  // each object.
  EXPECT_TRUE(at("FreeDrive/City").activeInHierarchy());
  EXPECT_TRUE(at("FreeDrive/City/CityTileOne").activeInHierarchy());
  EXPECT_TRUE(at("FreeDrive/City/CityTileTwo").activeInHierarchy());
  EXPECT_TRUE(at("FreeDrive/bike/RMCMainCamera").activeInHierarchy());
  EXPECT_TRUE(at("FreeDrive/MainCanvas/PlayUi").activeInHierarchy());
  EXPECT_FALSE(at("FreeDrive/MainCanvas/PlayUi/time").activeSelf());

  // The bike's camera orbits it under the pointer; the taxi drives round.
  auto* orbit = at("FreeDrive/bike/RMCMainCamera").getComponent<AllDirectionCamera>();
  ASSERT_NE(orbit, nullptr);
  GameObject& taxi = at("FreeDrive/City/Traffic/Taxi");
  const Vec3 taxiStart = taxi.transform().position();
  Input::setAxis("Mouse X", 0.5f);
  frames(20);
  const Vec3 offset = orbit->transform().position() - bike.transform().position();
  // The pointer may swing the camera round the bike but must not change how far away it is.
  EXPECT_NEAR(glm::length(offset), orbit->distance, 1e-3f);
  // Twenty frames are 0.4 s, so the taxi has to average more than 12.5 units per second in a
  // straight line.
  EXPECT_GT(glm::distance(taxi.transform().position(), taxiStart), 5.f);
}

// --- scene entries ------------------------------------------------------------

// Stand-ins for the level HUD and complete panel the entries refer to.
json levelCanvas() {
  json picture = entries::finishPicture();
  // The click binding comes from the entries, so pressing this button in the test runs the binding
  // that the entries supply.
  json button = {{"name", "ColorChangeButton"},
                 {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}},
                                 {{"type", "Button"}, {"onClick", entries::paintButtonClick()}}}}};
  return {{"name", "LevelCanvas"},
          {"components", {{{"type", "Canvas"}}}},
          {"children",
           {{{"name", "ColorChangePanel"}, {"active", false}, {"components", {{{"type", "RectTransform"}}}}},
            button,
            {{"name", "LevelCompletePanel"},
             {"active", false},
             {"components", {{{"type", "RectTransform"}}}},
             {"children", {picture}}}}}};
}

TEST_F(PropsContentTest, LevelEntriesLoadTogether) {
  // Set before the load, because the sky is chosen while the scene is created.
  Prefs::setInt("Desert", 1);
  json fireworks = {{"name", "Fireworks"}, {"active", false}, {"children", {entries::finishShot()}}};
  loadScene({entries::worldProps(), entries::freeDrive(), entries::skyBoxes(), levelCanvas(), fireworks});
  EXPECT_EQ(RenderSettings::skybox()->name, "sky_Desert");
  ASSERT_TRUE(ChangeSkyBoxes::instance);

  // The paint button opens the panel; a swatch closes it through the instance.
  at("LevelCanvas/ColorChangeButton").getComponent<Button>()->click();
  EXPECT_TRUE(at("LevelCanvas/ColorChangePanel").activeSelf());
  EXPECT_FALSE(at("LevelCanvas/ColorChangeButton").activeSelf());
  ChangeSkyBoxes::instance->_DisablrColorPanel();
  EXPECT_FALSE(at("LevelCanvas/ColorChangePanel").activeSelf());
  EXPECT_TRUE(at("LevelCanvas/ColorChangeButton").activeSelf());

  // The finish shot waits for its object to come on, then asks for a picture.
  auto* shot = at("Fireworks/FinishShot").getComponent<ScreenShootCapture>();
  ASSERT_NE(shot, nullptr);
  // These frames run with the parent still off. They show that the request comes from the
  // activation below and not merely from time passing.
  frames(2);
  EXPECT_FALSE(shot->capturePending());
  at("Fireworks").setActive(true);
  frames(1);
  EXPECT_TRUE(shot->capturePending());
  EXPECT_EQ(shot->targetImg.get(), at("LevelCanvas/LevelCompletePanel/FinishPicture").getComponent<RawImage>());
}

TEST_F(PropsContentTest, GarageOrbitEntryCirclesTheCarSpot) {
  loadScene({{{"name", "CarSpot"}, {"position", {0, 0.26, 0}}, {"rotation", {0, 35, 0}}}, entries::garageOrbit()});
  auto* orbit = at("Main Camera").getComponent<AllDirectionCamera>();
  ASSERT_NE(orbit, nullptr);
  const Vec3 before = orbit->transform().position();
  frames(1);
  const Vec3 spot(0, 0.26f, 0);
  // The distance is measured from CarSpot's position; its 35 degree yaw has no part in it.
  EXPECT_NEAR(glm::distance(orbit->transform().position(), spot), 7.45f, 1e-3f);
  EXPECT_LT(glm::distance(orbit->transform().position(), before), 0.1f) << "no jump from the scene's placement";
  Input::setAxis("Mouse X", 1);
  frames(1);
  // One frame at full axis turns the orbit by axis 1 x speed 40 x distance 7.45 x 0.02 s = 5.96.
  // The check is on the total and not on a difference, so the azimuth must also have started at 0.
  EXPECT_NEAR(orbit->azimuth(), 40 * 7.45f * 0.02f, 1e-3f);
  EXPECT_NEAR(glm::distance(orbit->transform().position(), spot), 7.45f, 1e-3f);
}

}  // namespace
}  // namespace tr::test
