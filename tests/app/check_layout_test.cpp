// --check-layout: every panel of the menu and the level fits each screen a
// phone or tablet has (16:9 to 21:9, 4:3, twice the pixels, a notch on one
// side), with the banners each panel shows standing over it, and the check
// itself names panel and control for each kind of fault it looks for.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "app/app.h"
#include "platform/core/engine.h"
#include "platform/ads/ad_platform.h"
#include "platform/ads/primary_network.h"
#include "platform/core/game_object.h"
#include "platform/ui/layout_check.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_screen.h"
#include "support/run_binary.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

struct Shape {
  const char* name;
  int width, height;  // drawable pixels
  Vec4 insets;        // left, top, right, bottom
};
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class EveryPanelFits : public ::testing::TestWithParam<Shape> {};

TEST_P(EveryPanelFits, AtThisShape) {
  TestEngine t{TR_ASSET_DIR};
  ASSERT_TRUE(t.engine->scenes().loadBuildList(nullptr));
  installPhysics(*t.engine);
  AdPlatformOptions ads;
  ads.sim = AdSimConfig::forTests();
  installAdPlatform(*t.engine, ads);
  UiScreen::setSize(Vec2(GetParam().width, GetParam().height));
  UiScreen::setSafeInsets(GetParam().insets);
  const std::vector<LayoutFault> faults = checkEveryPanel(*t.engine);
  std::ostringstream all;
  for (const LayoutFault& f : faults) all << describe(f) << "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all.str();
}

INSTANTIATE_TEST_SUITE_P(Shapes, EveryPanelFits,
                         ::testing::Values(Shape{"Hd", 1280, 720, Vec4(0)},
                                           Shape{"Phone19_5by9", 2340, 1080, Vec4(0)},
                                           Shape{"Wide21by9", 2560, 1080, Vec4(0)},
                                           Shape{"Tablet4by3", 1024, 768, Vec4(0)},
                                           Shape{"TwiceThePixels", 2560, 1440, Vec4(0)},
                                           Shape{"NotchOnTheLeft", 2340, 1080, Vec4(132, 0, 0, 0)}),
                         [](const auto& info) { return std::string(info.param.name); });

// A canvas with one panel holding a control of each kind of fault.
json rect(float x, float y, float w, float h) {
  return {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}},
          {"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}};
}
json button(const std::string& name, float x, float y, float w, float h) {
  return {{"name", name}, {"components", {rect(x, y, w, h), {{"type", "Image"}}, {{"type", "Button"}}}}};
}

// Scene "S" with `panel` alone on a canvas, loaded; the panel's object, or
// null when the scene did not load.
GameObject* loadOnCanvas(TestEngine& t, const json& panel) {
  t.writeScene("S", {{"name", "S"},
                     {"objects", {{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {panel}}}}}});
  t.setScenes({"S"});
  if (!t.engine->scenes().loadNow(0)) return nullptr;
  return t.world().allRoots().front()->children().front().get();
}

TEST(LayoutCheck, NamesPanelAndControlForEachFault) {
  TestEngine t;
  json text = {{"name", "Caption"},
               {"components", {rect(500, 500, 60, 30), {{"type", "Text"}, {"text", "Much too long a caption"},
                                                         {"fontSize", 28}, {"wrap", false}}}}};
  json panel = {{"name", "Panel"},
                {"components", {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}},
                                 {"sizeDelta", {0, 0}}}}},
                {"children",
                 {button("Fine", 600, 300, 100, 60), button("OffRight", 1250, 300, 100, 60),
                  button("InNotch", 10, 300, 100, 60), button("Under", 200, 100, 100, 60),
                  button("Over", 250, 120, 100, 60), text}}};
  GameObject* p = loadOnCanvas(t, panel);
  UiScreen::setSafeInsets(Vec4(40, 0, 0, 0));  // window pixels; 1280 x 720 is canvas-sized
  ASSERT_NE(p, nullptr);
  std::set<std::string> found;
  for (const LayoutFault& f : checkPanelLayout(*p, "S/Panel")) {
    EXPECT_EQ(f.panel, "S/Panel");
    found.insert(f.control + " " + f.problem.substr(0, f.problem.find(' ', f.problem.find(' ') + 1)));
  }
  // The canvas lays its children out inside the safe area, 40 px in: InNotch
  // (placed at 10) sits clear of the notch, OffRight is pushed off-screen.
  EXPECT_TRUE(found.count("OffRight lies off-screen")) << ::testing::PrintToString(found);
  EXPECT_TRUE(found.count("Under overlaps Over")) << ::testing::PrintToString(found);
  EXPECT_TRUE(found.count("Caption text \"Much")) << ::testing::PrintToString(found);
  EXPECT_FALSE(found.count("Fine lies off-screen"));
  EXPECT_EQ(found.size(), 3u) << ::testing::PrintToString(found);
}

// The two faults seen in real windows: a card's locked view wider than the
// card (its rule fits its own box but is cut where the next card is drawn),
// and a button laid over an info box's caption.
TEST(LayoutCheck, ATextCutByItsCardAndAButtonOverAnotherText) {
  TestEngine t;
  auto text = [](const std::string& name, json r, const std::string& words) {
    return json{{"name", name}, {"components", {r, {{"type", "Text"}, {"text", words}, {"fontSize", 28}, {"bold", true}}}}};
  };
  auto card = [&](const std::string& name, float x) {
    json c = button(name, x, 100, 228, 340);
    c["children"] = {{{"name", "Locked"},
                      {"components", {rect(-40, 0, 308, 340), {{"type", "Image"}}}},
                      {"children", {text("Rule", rect(40, 100, 228, 80), "Finish level 10")}}}};
    return c;
  };
  json box = {{"name", "LevelBox"},
              {"components", {rect(600, 500, 230, 84), {{"type", "Image"}}}},
              {"children", {text("Caption", rect(16, 0, 100, 84), "LEVEL")}}};
  json panel = {{"name", "Panel"},
                {"components", {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}},
                                 {"sizeDelta", {0, 0}}}}},
                {"children", {card("Card0", 100), card("Card1", 332), box, button("Restart", 596, 500, 152, 84)}}};
  GameObject* p = loadOnCanvas(t, panel);
  ASSERT_NE(p, nullptr);
  std::set<std::string> found;
  for (const LayoutFault& f : checkPanelLayout(*p, "S/Panel"))
    found.insert(f.control + " " + f.problem.substr(0, f.problem.find(' ', f.problem.find(' ') + 1)));
  EXPECT_TRUE(found.count("Card0/Locked/Rule text cut")) << ::testing::PrintToString(found);
  EXPECT_TRUE(found.count("Restart covers text")) << ::testing::PrintToString(found);
  EXPECT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
}

json label(const std::string& name, json r, const std::string& words) {
  return json{{"name", name}, {"components", {r, {{"type", "Text"}, {"text", words}, {"fontSize", 28}}}}};
}
json fullPanel(const std::string& name, json children, bool active = true) {
  json p = {{"name", name},
            {"components", {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}},
                             {"sizeDelta", {0, 0}}}, {{"type", "PanelSwitch"}}}},
            {"children", children}};
  if (!active) p["active"] = false;
  return p;
}

// What a banner stands over: words (also a line the game fills later, still
// empty) and buttons under it are faults; scrolled content is not.
TEST(LayoutCheck, TextsAndButtonsUnderACoverAreFaults) {
  TestEngine t;
  json panel = fullPanel("Panel", {label("Title", rect(500, 650, 280, 50), "TITLE"), button("Play", 900, 640, 120, 60),
                                   label("Time", rect(500, 600, 280, 40), ""), label("Clear", rect(500, 300, 280, 50), "OK"),
                                   button("Fine", 100, 100, 120, 60)});
  GameObject* p = loadOnCanvas(t, panel);
  ASSERT_NE(p, nullptr);
  const std::vector<LayoutCover> banner = {{"the 320x50 banner at the top", UiRect{320, 620, 640, 100}}};
  std::set<std::string> found;
  for (const LayoutFault& f : checkPanelLayout(*p, "S/Panel", banner))
    found.insert(f.control + " " + f.problem.substr(0, f.problem.find(" (x")));
  EXPECT_TRUE(found.count("Title lies under the 320x50 banner at the top")) << ::testing::PrintToString(found);
  EXPECT_TRUE(found.count("Play lies under the 320x50 banner at the top")) << ::testing::PrintToString(found);
  EXPECT_TRUE(found.count("Time (a line the game fills) lies under the 320x50 banner at the top"))
      << ::testing::PrintToString(found);
  EXPECT_EQ(found.size(), 3u) << ::testing::PrintToString(found);
  EXPECT_TRUE(checkPanelLayout(*p, "S/Panel").empty()) << "without the banner the panel is fine";
}

// The walk of a panel: a banner the network shows is a cover, and a menu a
// button opens is checked open over the panel (its item over the panel's
// caption), while the menu's own close button leads back, not further in.
TEST(LayoutCheck, TheWalkSeesTheBannerShownAndOpensWhatAButtonOpens) {
  TestEngine t;
  AdPlatformOptions o;
  o.sim = AdSimConfig::forTests();
  AdPlatform& ads = installAdPlatform(*t.engine, o);
  auto calls = [](std::vector<std::pair<std::string, std::string>> c) {
    json out = json::array();
    for (auto& [target, op] : c) out.push_back({{"target", "@" + target + "#PanelSwitch"}, {"op", op}});
    return out;
  };
  json open = button("Open", 100, 500, 160, 60);
  open["components"][2]["onClick"] = calls({{"Canvas/Panel/Menu", "Show"}, {"Canvas/Panel/Open", "Hide"}});
  open["components"].push_back({{"type", "PanelSwitch"}});
  json close = button("Close", 100, 500, 160, 60);
  close["components"][2]["onClick"] = calls({{"Canvas/Panel/Menu", "Hide"}, {"Canvas/Panel/Open", "Show"}});
  json menu = fullPanel("Menu", {close, button("Item", 100, 400, 300, 60)}, false);
  json panel = fullPanel("Panel", {label("Heading", rect(440, 640, 400, 60), "HEADING"),
                                   label("Caption", rect(150, 410, 200, 40), "CAPTION"), open, menu});
  ASSERT_NE(loadOnCanvas(t, panel), nullptr);
  auto banner = ads.primary().createBanner("tra-test:b", BannerSize{320, 50}, BannerAnchor::Top);
  banner->load();
  banner->show();
  t.engine->runFrames(2);
  GameObject* p = UiSystem::findPath("Canvas/Panel");
  ASSERT_NE(p, nullptr);
  std::set<std::string> found;
  for (const LayoutFault& f : checkPanelAndSubPanels(*t.engine, *p, "S/Panel"))
    found.insert(f.panel + ": " + f.control + " " + f.problem.substr(0, f.problem.find(" (x")));
  EXPECT_TRUE(found.count("S/Panel: Heading lies under the 320x50 banner at the top")) << ::testing::PrintToString(found);
  EXPECT_TRUE(found.count("S/Panel with Menu open: Menu/Item covers text Caption")) << ::testing::PrintToString(found);
  EXPECT_EQ(found.size(), 2u) << ::testing::PrintToString(found);
  EXPECT_FALSE(UiSystem::findPath("Canvas/Panel/Menu")->activeSelf()) << "the walk closes what it opened";
  EXPECT_TRUE(UiSystem::findPath("Canvas/Panel/Open")->activeSelf());
}

TEST(LayoutCheck, AControlInTheNotchIsOutsideTheSafeArea) {
  TestEngine t;
  // A button anchored to the canvas itself (not laid out by it): a full-screen
  // panel's child at the far left, while the notch takes 40 px.
  json panel = {{"name", "Panel"},
                {"components", {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}},
                                 {"sizeDelta", {0, 0}}, {"anchoredPosition", {-40, 0}}}}},
                {"children", {button("Back", 0, 600, 100, 60)}}};
  GameObject* p = loadOnCanvas(t, panel);
  ASSERT_NE(p, nullptr);
  UiScreen::setSafeInsets(Vec4(40, 0, 0, 0));
  const auto faults = checkPanelLayout(*p, "S/Panel");
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].control, "Back");
  EXPECT_EQ(faults[0].problem.rfind("lies outside the safe area", 0), 0u) << faults[0].problem;
}

TEST(LayoutCheck, TheCommandReportsEachFaultAndFailsOnOne) {
  int rc = -1;
  const std::string dir = "TARMAC_DATA_DIR=$(mktemp -d)";
  const std::string ok = runTarmac(dir, "--check-layout --window 2340x1080 --safe-area 132,0,0,0", rc);
  EXPECT_EQ(rc, 0) << ok;
  EXPECT_NE(ok.find("layout ok: 0 faults"), std::string::npos) << ok;
  // A safe area that leaves no room: every control is outside it.
  const std::string squeezed = runTarmac(dir, "--check-layout --window 1280x720 --safe-area 0,0,1200,0", rc);
  EXPECT_EQ(rc, 1) << squeezed;
  EXPECT_NE(squeezed.find("garage/Canvas/HomePanel: "), std::string::npos) << squeezed;
  EXPECT_NE(squeezed.find("layout FAILED"), std::string::npos) << squeezed;
  const std::string bad = runTarmac(dir, "--check-layout --safe-area 1,2,3", rc);
  EXPECT_EQ(rc, 2) << bad;
  EXPECT_NE(bad.find("--safe-area needs four insets"), std::string::npos) << bad;
}

}  // namespace
}  // namespace tr::test
