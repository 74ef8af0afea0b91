/*
 * Loads small JSON scenes into a test engine and checks how the UI lays out rectangles, routes
 * presses and scrolls. Input goes in two ways: by path, where an empty string means success and
 * other text tells why the press was refused, and by screen point, where the result tells whether
 * something was hit. Listeners bump counters, so a test sees both the reported result and whether
 * the click really arrived.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

// With anchors and pivot all at zero, the position is the lower-left corner and sizeDelta is the
// plain size. For example, rectAt(100, 100, 200, 80) spans x 100 to 300 and y 100 to 180.
json rectAt(float x, float y, float w, float h) {
  return {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}},
          {"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}};
}

class PressTest : public ::testing::Test {
 protected:
  // Cover follows Go among the children and fills the 1280x720 canvas, so it would block the
  // button; it starts inactive to keep Go reachable until a test turns it on.
  void SetUp() override {
    json canvas = {{"name", "Canvas"},
                   {"components", {{{"type", "Canvas"}}}},
                   {"children",
                    {{{"name", "Go"}, {"components", {rectAt(100, 100, 200, 80), {{"type", "Image"}}, {{"type", "Button"}}}}},
                     {{"name", "Cover"}, {"active", false}, {"components", {rectAt(0, 0, 1280, 720), {{"type", "Image"}}}}}}}};
    t.writeScene("S", {{"objects", {canvas}}});
    t.setScenes({"S"});
    // A fatal failure here ends SetUp before the lookups below dereference a missing object, and
    // gtest then skips the test body.
    ASSERT_TRUE(t.engine->scenes().loadNow(0));
    t.frames(1);
    button = UiSystem::findPath("Canvas/Go")->getComponent<Button>();
    button->onClick.addListener([this] { ++clicks; });
  }
  TestEngine t;
  Button* button = nullptr;
  int clicks = 0;
};

TEST_F(PressTest, PressReachesListenerOnlyWhenActiveInteractableAndOnTop) {
  EXPECT_EQ(UiSystem::pressPath("Canvas/Go"), "");
  EXPECT_EQ(clicks, 1);

  button->interactable = false;
  EXPECT_NE(UiSystem::pressPath("Canvas/Go").find("not interactable"), std::string::npos);
  // The point (150, 120) lies inside Go, so only the interactable flag can make this tap miss.
  EXPECT_FALSE(UiSystem::tap({150, 120})) << "a tap ignores a non-interactable button";
  button->interactable = true;

  UiSystem::findPath("Canvas/Go")->setActive(false);
  EXPECT_NE(UiSystem::pressPath("Canvas/Go").find("inactive"), std::string::npos);
  UiSystem::findPath("Canvas/Go")->setActive(true);

  // The lookup has to find inactive objects too, as Cover is still off at this point.
  UiSystem::findPath("Canvas/Cover")->setActive(true);
  std::string why = UiSystem::pressPath("Canvas/Go");
  EXPECT_NE(why.find("covered by 'Canvas/Cover'"), std::string::npos) << why;
  // Cover must go again, or it would take the tap at (150, 120) below.
  UiSystem::findPath("Canvas/Cover")->setActive(false);

  EXPECT_TRUE(UiSystem::tap({150, 120}));
  EXPECT_FALSE(UiSystem::tap({50, 50})) << "outside the button";
  // One path press plus one tap make 2, which also proves that none of the refused attempts fired
  // the listener.
  EXPECT_EQ(clicks, 2);
  EXPECT_NE(UiSystem::pressPath("Canvas/Nope").find("no object"), std::string::npos);
}

TEST_F(PressTest, ListenersAddedAndRemovedAtRunTime) {
  int extra = 0;
  // The returned id is what removes this listener later; it captures a local by reference, so it
  // must not be called after the test returns.
  auto id = button->onClick.addListener([&] { ++extra; });
  button->click();
  button->onClick.removeListener(id);
  button->click();
  EXPECT_EQ(extra, 1);
  // Removing one listener leaves the fixture's own in place: it hears both clicks, while extra
  // stops at 1.
  EXPECT_EQ(clicks, 2);
}

TEST(RectLayout, AnchorsPivotAndStretch) {
  TestEngine t;
  json canvas = {{"name", "C"},
                 {"components", {{{"type", "Canvas"}}}},
                 {"children",
                  {{{"name", "TopRight"},
                    {"components",
                     {{{"type", "RectTransform"}, {"anchorMin", {1, 1}}, {"anchorMax", {1, 1}}, {"pivot", {1, 1}},
                       {"anchoredPosition", {-10, -10}}, {"sizeDelta", {100, 50}}}}}},
                   {{"name", "Fill"},
                    {"components",
                     {{{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {-40, -40}}}}},
                    {"children",
                     {{{"name", "Mid"}, {"components", {{{"type", "RectTransform"}, {"sizeDelta", {10, 10}}}}}}}}}}}};
  t.writeScene("S", {{"objects", {canvas}}});
  t.setScenes({"S"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  UiRect tr = UiSystem::findPath("C/TopRight")->getComponent<RectTransform>()->rect();
  // The anchor and pivot sit at the top right, so x is 1280 - 10 - 100 = 1170 and y is 720 - 10 -
  // 50 = 660.
  EXPECT_FLOAT_EQ(tr.x, 1280 - 10 - 100);
  EXPECT_FLOAT_EQ(tr.y, 720 - 10 - 50);
  UiRect fill = UiSystem::findPath("C/Fill")->getComponent<RectTransform>()->rect();
  // Stretched anchors make sizeDelta an addition to the parent's size: 1280 - 40 = 1240 wide, with
  // the 40 split evenly into a margin of 20 on either side.
  EXPECT_FLOAT_EQ(fill.x, 20);
  EXPECT_FLOAT_EQ(fill.w, 1240);
  UiRect mid = UiSystem::findPath("C/Fill/Mid")->getComponent<RectTransform>()->rect();
  // Mid names no anchors or pivot, so this pins the defaults: it is centred in Fill, at 20 + 1240
  // / 2 = 640.
  EXPECT_FLOAT_EQ(mid.center().x, 640);
  EXPECT_FLOAT_EQ(mid.center().y, 360);
}

TEST(ScrollArea, ClipsAndScrollsButtonsIntoView) {
  TestEngine t;
  json buttons = json::array();
  for (int i = 0; i < 40; ++i)
    buttons.push_back({{"name", "B" + std::to_string(i)},
                       {"components", {{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Button"}}}}});
  // Five columns put 40 buttons in 8 rows of 100-unit cells, far taller than the 300-unit view.
  // B39 lands in the last row and column.
  json canvas = {
      {"name", "C"},
      {"components", {{{"type", "Canvas"}}}},
      {"children",
       {{{"name", "View"},
         {"components", {rectAt(100, 100, 600, 300), {{"type", "ScrollRect"}, {"content", "@C/View/Grid"}}}},
         {"children",
          {{{"name", "Grid"},
            {"components",
             {{{"type", "RectTransform"}, {"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"pivot", {0.5, 1}},
               {"sizeDelta", {0, 100}}},
              {{"type", "GridLayout"}, {"cellSize", {100, 100}}, {"columns", 5}}}},
            {"children", buttons}}}}}}}};
  t.writeScene("S", {{"objects", {canvas}}});
  t.setScenes({"S"});
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  t.frames(2);
  int clicked = -1;
  auto* b39 = UiSystem::findPath("C/View/Grid/B39")->getComponent<Button>();
  b39->onClick.addListener([&] { clicked = 39; });
  auto* view = UiSystem::findPath("C/View")->getComponent<ScrollRect>();
  // B39 sits far below the viewport: a tap where it is drawn must miss (clipped)
  Vec2 where = b39->gameObject().getComponent<RectTransform>()->rect().center();
  EXPECT_EQ(UiSystem::hitTest(where), nullptr);
  // The same button that a point cannot hit is reachable by path, because the press scrolls it
  // into view first.
  EXPECT_EQ(UiSystem::pressPath("C/View/Grid/B39"), "");
  EXPECT_EQ(clicked, 39);
  EXPECT_GT(view->offset.y, 0) << "pressing scrolled it into view";
  // The huge negative step overshoots the start of the content, so the offset must stop at exactly
  // 0.
  view->scrollBy({0, -100000});
  EXPECT_EQ(view->offset.y, 0) << "clamped at the top";
}

}  // namespace
}  // namespace tr::test
