// A small level scene for the level components' tests: the GameManager with
// every reference it needs, an ItemManager, four cars (two body variants:
// cars 0-2 with one "body" material, car 3 with "bodycolor" and trim
// materials), panels, rear-view cameras and three tiny level templates
// ("TestLevel/1".."3") with spawn points, a coin group and a route. No
// physics is installed: contact rules are driven by calling the handlers
// with a Contact built here.
#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "level/GameManager.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "state/pref_keys.h"
#include "support/test_engine.h"

namespace tr::test {

class LevelFixture : public ::testing::Test {
 protected:
  // Writes the scene and templates; call load() after setting preferences.
  void SetUp() override;
  void TearDown() override;
  // Loads the level scene and runs `frames` frames (the first one runs start).
  void load(int frames = 1);
  void step(int n) { t.frames(n); }

  GameManager& gm() { return *GameManager::Instance.get(); }
  GameObject* obj(const std::string& path) const;  // by path from a root of the loaded scene
  GameObject* car(int i) const { return obj("Car" + std::to_string(i)); }
  bool active(const std::string& path) const;

  // A contact with the object at `path`, with the tag it carries.
  Contact contactWith(GameObject& other) const;
  // A throwaway object in the scene with a tag, a renderer and a collider.
  GameObject* makeThing(const std::string& name, const std::string& tag, bool trigger, bool renderer = true);

  TestEngine t;
  LogCapture log;
};

}  // namespace tr::test
