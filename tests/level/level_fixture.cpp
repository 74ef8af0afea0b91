/*
 * Builds a playable level out of JSON and hands tests the means to find and touch its objects.
 * Small builders nest into level templates and a scene document; SetUp writes these through the
 * TestEngine, and load then has the engine read them back. Objects refer to each other by strings
 * such as "@Canvas/Hits#Text", a path from a root object plus a component type, so renaming a node
 * means changing each reference to it. Preferences a test wants in force at loading have to be set
 * between SetUp and load.
 */
#include "level/level_fixture.h"

#include "level/Player_Colliders.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/ui_system.h"

namespace tr::test {
namespace {

using nlohmann::json;

// Declared ahead because renderer uses it before its definition below.
json material(const std::string& name);
json renderer(const std::string& name) {
  return {{"type", "MeshRenderer"}, {"mesh", "box"}, {"materials", json::array({material(name)})}};
}

json sphereTrigger() { return {{"type", "SphereCollider"}, {"isTrigger", true}}; }

// `components` has to be a JSON array even for one component. The JSON library turns a braced list
// made up of string-keyed pairs into an object, hence the extra pair of braces around single
// components in the calls below.
json node(const std::string& name, json components, json children = json::array()) {
  return {{"name", name}, {"components", std::move(components)}, {"children", std::move(children)}};
}

// Positions depend on n, so a pose tells which template was loaded: template 2 has its root at x
// 200 and its Spawn_Point at z 10 below it.
json levelTemplate(int n) {
  // The third coin nests a second trigger, so the group holds three coins but four sphere
  // triggers.
  json coins = json::array({node("Coin", {sphereTrigger()}), node("Coin", {sphereTrigger()}),
                            node("Coin", {sphereTrigger()}, {node("Inner", {sphereTrigger()})})});
  json group = node("Dollar_Row", {{{"type", "BoxCollider"}, {"isTrigger", true}, {"size", {2, 2, 6}}}}, coins);
  group["tag"] = "Coins";
  group["position"] = {0, 0, 20};
  json barrier = node("Barrier", {{{"type", "BoxCollider"}}});
  barrier["tag"] = "Barrier";
  json spawn = node("Spawn_Point", json::array());
  spawn["position"] = {0, 0.3, 5.0 * n};
  spawn["rotation"] = {0, 90, 0};
  // Differs from Spawn_Point in both place and heading; points1 of the route starts at the same z,
  // -30, while both point lists end at z 50.
  json spawn1 = node("Spawn_Point1", json::array());
  spawn1["position"] = {0, 0.3, -30};
  spawn1["rotation"] = {0, 180, 0};
  json route = {{"type", "LevelRoute"}, {"points", {{0, 0, 0}, {0, 0, 50}}}, {"points1", {{0, 0, -30}, {0, 0, 50}}}};
  json root = node("TestLevel" + std::to_string(n), {route}, {spawn, spawn1, group, barrier});
  root["position"] = {100.0 * n, 0, 0};
  return {{"object", root}};
}

// Every material starts in the same grey, so only the name tells them apart and any repaint shows
// against #808080.
json material(const std::string& name) { return {{"name", name}, {"color", "#808080"}}; }

json carObject(int i) {
  // Cars 0 to 2 get a single material; car 3 gets three, with the trim between the two body
  // colours, so its body materials sit at indices 0 and 2.
  json materials = i < 3 ? json::array({material("body_paint")})
                         : json::array({material("bodycolor_a"), material("trim"), material("bodycolor_b")});
  json body = node("body_main", {{{"type", "MeshRenderer"}, {"mesh", "box"}, {"materials", materials}}});
  json glass = {{"name", "Window"}, {"components", {renderer("glass")}}};
  return {{"name", "Car" + std::to_string(i)},
          {"tag", "Player"},
          {"active", false},
          {"position", {-50, 0, -50}},
          {"components",
           {{{"type", "RigidBody"}, {"mass", 1200}},
            {{"type", "BoxCollider"}, {"size", {2, 1, 4}}},
            {{"type", "VehicleController"}},
            {{"type", "Player_Colliders"}, {"totalHitTaxt", "@Canvas/Hits#Text"}}}},
          {"children", {body, glass}}};
}

json sceneDoc() {
  json objects = json::array();
  for (int i = 0; i < 4; ++i) objects.push_back(carObject(i));
  // Filled in step with the cameras, so reference k names Cam k.
  json cams = json::array();
  json camRefs = json::array();
  for (int k = 0; k < 8; ++k) {
    cams.push_back({{"name", "Cam" + std::to_string(k)}, {"active", false}});
    camRefs.push_back("@RearView/Cam" + std::to_string(k));
  }
  objects.push_back({{"name", "RearView"}, {"children", cams}});
  objects.push_back({{"name", "Fireworks"}, {"active", false}, {"components", {{{"type", "ParticleSystem"}}}}});
  objects.push_back({{"name", "Audio"},
                     {"children",
                      {{{"name", "Finish"}, {"components", {{{"type", "AudioSource"}, {"clip", "finish"}}}}},
                       {{"name", "Hit"}, {"components", {{{"type", "AudioSource"}, {"clip", "hit"}}}}},
                       {{"name", "Reverse"}, {"components", {{{"type", "AudioSource"}, {"clip", "reverse"}}}}},
                       {{"name", "Coin"}, {"components", {{{"type", "AudioSource"}, {"clip", "coin"}}}}}}}});
  objects.push_back({{"name", "ScoreAnim"},
                     {"components", {{{"type", "Animation"}, {"clips", {{{"name", "Score"}, {"duration", 0.3}}}}}}}});
  json text = {{"type", "Text"}};
  objects.push_back({{"name", "Canvas"},
                     {"components", {{{"type", "Canvas"}}}},
                     {"children",
                      {{{"name", "LevelLabel"}, {"components", {text}}},
                       {{"name", "Coins"}, {"components", {text}}},
                       {{"name", "Hits"}, {"components", {{{"type", "Text"}, {"text", "3"}}}}},
                       {{"name", "HitFlash"}, {"active", false}},
                       {{"name", "Notification"}, {"active", false}},
                       {{"name", "RearPicture"}, {"active", false}},
                       {{"name", "FailPanel"}, {"active", false}},
                       {{"name", "CompletePanel"}, {"active", false}},
                       {{"name", "PausePanel"}, {"active", false}}}}});
  objects.push_back({{"name", "ItemManager"}, {"components", {{{"type", "ItemManager"}, {"ScoreText", "@Canvas/Coins#Text"}}}}});
  // The order of playerCars matches the index car(i) takes, and the range 1 to 3 of Mode1Level has
  // to cover the prefabs SetUp writes.
  objects.push_back(
      {{"name", "GameManager"},
       {"components",
        {{{"type", "GameManager"},
          {"FinishPointPar", {"@Fireworks#ParticleSystem"}},
          {"Finish_Audio", "@Audio/Finish#AudioSource"},
          {"HitTexture", {"@Canvas/HitFlash"}},
          {"Hit_Audio", "@Audio/Hit#AudioSource"},
          {"Notifaction", "@Canvas/Notification"},
          {"rearViewCam", camRefs},
          {"rearViewImage", "@Canvas/RearPicture"},
          {"ReverseSound", "@Audio/Reverse#AudioSource"},
          {"scoreAnim", "@ScoreAnim#Animation"},
          {"playAudio", true},
          {"awardAudioSource", "@Audio/Coin#AudioSource"},
          {"booster", 5},
          {"playerCars", {"@Car0", "@Car1", "@Car2", "@Car3"}},
          {"Mode1Level", {{"pattern", "TestLevel/{}"}, {"from", 1}, {"to", 3}}},
          {"LevelFailedPanel", "@Canvas/FailPanel"},
          {"LevelCompletePanel", "@Canvas/CompletePanel"},
          {"LevelPasuePanel", "@Canvas/PausePanel"},
          {"levelIndicator", "@Canvas/LevelLabel#Text"}}}}});
  return {{"name", "Level"}, {"objects", objects}};
}

}  // namespace

void LevelFixture::SetUp() {
  for (int n = 1; n <= 3; ++n) t.writePrefab("TestLevel/" + std::to_string(n), levelTemplate(n));
  for (const char* s : {"Startup", "MainMenu", "garage"}) t.writeScene(s, {{"objects", json::array()}});
  t.writeScene("Level", sceneDoc());
  // load opens the scene by its place in this list: "Level" is at index 3, counting from 0. The
  // three empty scenes before it hold that place.
  t.setScenes({"Startup", "MainMenu", "garage", "Level"});
  Prefs::setInt(keys::Level, 1);
}

// The listener's pause and volume are set through static calls, not through this fixture's engine,
// so they are put back for the next test.
void LevelFixture::TearDown() {
  AudioListener::setPause(false);
  AudioListener::setVolume(1);
}

// A failed ASSERT leaves only this function; a test that must stop too needs
// ASSERT_NO_FATAL_FAILURE around the call. gm() dereferences Instance, so it is usable only after
// this.
void LevelFixture::load(int frames) {
  ASSERT_TRUE(t.engine->scenes().loadNow(3));
  ASSERT_TRUE(GameManager::Instance);
  step(frames);
}

GameObject* LevelFixture::obj(const std::string& path) const { return UiSystem::findPath(path); }

// Reads the object's own flag, not its parents'. A path that finds nothing also gives false, so a
// mistyped path looks like a hidden object.
bool LevelFixture::active(const std::string& path) const {
  GameObject* o = obj(path);
  return o && o->activeSelf();
}

// Tag and position are read at the call, so build the contact after moving or retagging the
// object. The position is the object's own, not a computed touching point.
Contact LevelFixture::contactWith(GameObject& other) const {
  return Contact{other.getComponent<Collider>(), other.ref(), other.tag(), other.transform().position()};
}

// The box collider is added in every case, which gives contactWith a collider to pass on. Each
// call makes its own material, so recolouring one thing leaves the others alone.
GameObject* LevelFixture::makeThing(const std::string& name, const std::string& tag, bool trigger, bool withRenderer) {
  GameObject* o = t.engine->createObject(name);
  o->setTag(tag);
  if (withRenderer) {
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = Mesh::builtin("box");
    auto m = std::make_shared<Material>();
    m->name = "thing";
    m->color = Color(0.5f, 0.5f, 0.5f, 1);
    r->materials = {m};
  }
  auto* c = o->addComponent<BoxCollider>();
  c->isTrigger = trigger;
  return o;
}

}  // namespace tr::test
