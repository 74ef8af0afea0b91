// Fixtures for the cross-promotion tests: a headless engine over a
// temporary asset folder holding the slot button and interstitial
// templates, with the ad configuration and the creative cache created in
// the scene; plain pictures of one colour to tell the images apart; and the
// addresses opened by taps.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/core/AdsDataManager.h"
#include "ads/promo/OfflineAdDealer.h"
#include "ads/promo/OfflineAdOnOffController.h"
#include "ads/promo/OfflineAdsShowManager.h"
#include "platform/core/game_object.h"
#include "platform/os/os.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"
#include "support/test_engine.h"

namespace tr::test {

using nlohmann::json;

// Builds a small world for the promo tests: one-colour textures and PNG bytes, JSON for
// rectangles, and a base fixture that runs an engine on generated prefabs and a generated scene.
// SetUp resets the class-wide instances and writes the templates, then a test calls load(), which
// creates the ad kit and the canvas and stores pointers to the three ad components. config(),
// dealer() and manager() hand those out, so they may be used only after load() has succeeded. Taps
// are checked through the addresses Os has collected.
inline std::shared_ptr<Texture> solid(Color c, int w = 8, int h = 8) {
  auto t = std::make_shared<Texture>(w, h);
  t->fill(c);
  return t;
}

inline std::vector<uint8_t> pngOf(Color c, int w = 8, int h = 8) {
  std::vector<uint8_t> out;
  // A failed encoding marks the test as failed but does not stop it; the caller then gets whatever
  // bytes are in the buffer.
  EXPECT_TRUE(solid(c, w, h)->encodePng(out));
  return out;
}

// One point serves as both anchors and the pivot, so x and y measure from a corner of the parent
// to the same corner of the rectangle. For example (-20, -20) with anchor {1, 1} puts the top
// right corner 20 in from the parent's.
inline json rectAt(float x, float y, float w, float h, glm::vec2 anchor = {0.5f, 0.5f}) {
  return {{"type", "RectTransform"}, {"anchorMin", {anchor.x, anchor.y}}, {"anchorMax", {anchor.x, anchor.y}},
          {"pivot", {anchor.x, anchor.y}}, {"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}};
}
// Anchors at opposite corners with no size difference make the rectangle exactly as large as its
// parent.
inline json fill() {
  return {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
}

class PromoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Class-wide instances from an earlier engine mean nothing here.
    AdsDataManager::Instance.reset();
    OfflineAdDealer::Instance.reset();
    OfflineAdsShowManager::Instance.reset();
    Os::setHeadless(true);
    Os::clearOpened();
    t.engine->prefs().setInt("Privacy", 1);  // consent answered: cross-promotion may show
    // Both templates are written before any scene is loaded, since the scenes name them by path.
    t.writePrefab("promo/TestAd", {{"object", {{"name", "TestAd"},
                                               {"components", {rectAt(0, 0, 200, 100), {{"type", "Image"}},
                                                               {{"type", "Button"}}}}}}});
    // The click goes to the OfflineInterAdClose component on the same child, whose own target is
    // the template's root; that is how the control removes the whole interstitial.
    json closeCall = {{"target", "@TestInter/Close#OfflineInterAdClose"}, {"op", "Close"}};
    t.writePrefab("promo/TestInter",
                  {{"object",
                    {{"name", "TestInter"},
                     {"components", {fill(), {{"type", "Image"}, {"color", "#000000c0"}}}},
                     {"children",
                      {{{"name", "Creative"},
                        {"components", {rectAt(0, 0, 1120, 630), {{"type", "Image"}}, {{"type", "Button"}}}}},
                       {{"name", "Close"},
                        {"components",
                         {rectAt(-20, -20, 60, 60, {1, 1}), {{"type", "Image"}},
                          {{"type", "Button"}, {"onClick", {closeCall}}},
                          {{"type", "OfflineInterAdClose"}, {"target", "@TestInter"}}}}}}}}}});
  }
  void TearDown() override {
    // The engine goes first, so the scene's components are gone before the class-wide references
    // to them are cleared.
    t.engine.reset();
    AdsDataManager::Instance.reset();
    OfflineAdDealer::Instance.reset();
    OfflineAdsShowManager::Instance.reset();
    Os::clearOpened();
  }

  // Loads one scene: the ad kit object (configuration, cache, manager) and
  // a canvas with `canvasChildren`.
  void load(json canvasChildren = json::array(), json config = json::object()) {
    json cfg = {{"type", "AdsDataManager"}};
    // Keys in config are added to the component's data and replace equal ones.
    cfg.update(config);
    json kit = {{"name", "AdKit"},
                {"components",
                 {cfg, {{"type", "OfflineAdDealer"}},
                  {{"type", "OfflineAdsShowManager"}, {"OfflineInterAd", "promo/TestInter"}}}}};
    json canvas = {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", canvasChildren}};
    t.writeScene("S", {{"name", "S"}, {"objects", {kit, canvas}}});
    t.setScenes({"S"});
    // A fatal check here leaves only load(), not the test that called it, so a caller goes on
    // running after a failure.
    ASSERT_TRUE(t.engine->scenes().loadNow(0));
    // Fetched anew on every load, because a test may load more than once and the previous scene's
    // components are then no longer the ones to use.
    config_ = AdsDataManager::Instance.get();
    dealer_ = OfflineAdDealer::Instance.get();
    manager_ = OfflineAdsShowManager::Instance.get();
    ASSERT_NE(config_, nullptr);
    ASSERT_NE(dealer_, nullptr);
    ASSERT_NE(manager_, nullptr);
  }

  AdsDataManager& config() { return *config_; }
  OfflineAdDealer& dealer() { return *dealer_; }
  OfflineAdsShowManager& manager() { return *manager_; }
  static GameObject* at(const std::string& path) { return UiSystem::findPath(path); }
  static const std::vector<std::string>& opened() { return Os::openedUrls(); }

  TestEngine t;
  // Plain pointers that own nothing; they stay useful only as long as the loaded scene's ad kit
  // object exists.
  AdsDataManager* config_ = nullptr;
  OfflineAdDealer* dealer_ = nullptr;
  OfflineAdsShowManager* manager_ = nullptr;
};

}  // namespace tr::test
