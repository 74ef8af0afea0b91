// The UI drawn over whole engine frames: images, raw images, text and its
// alignment, button tints, scroll clipping, rotation, rounded corners and
// canvas order, checked on the pixels shown. The window is 320x180, so a
// canvas pixel is a quarter of a screen pixel.
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"
#include "render_fixture.h"

namespace tr::test {
namespace {

using nlohmann::json;

json rectAt(float x, float y, float w, float h, float rotation = 0) {
  return {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}},
          {"anchoredPosition", {x, y}}, {"sizeDelta", {w, h}}, {"rotation", rotation}};
}
json fillParent() {
  return {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}};
}
json image(glm::vec4 c, float radius = 0) {
  return {{"type", "Image"}, {"color", {c.r, c.g, c.b, c.a}}, {"cornerRadius", radius}};
}
json node(const std::string& name, json components, json children = json::array()) {
  return {{"name", name}, {"components", components}, {"children", children}};
}
json canvas(json children, int order = 0, const std::string& name = "Canvas") {
  return node(name, {{{"type", "Canvas"}, {"sortingOrder", order}}}, children);
}

// Canvas pixels (y up) to screen pixels (y down).
glm::ivec2 screen(float x, float y) { return {int(x / 4), int(180 - y / 4)}; }

class UiFrameBase : public RenderFixtureOn {
 protected:
  glm::ivec4 at(float canvasX, float canvasY) const {
    const glm::ivec2 p = screen(canvasX, canvasY);
    return px(p.x, p.y);
  }
  // Pixels darker than `level` (sum of channels) inside a canvas rectangle,
  // with the box they span in canvas pixels.
  int darkIn(float x, float y, float w, float h, int level, glm::vec4* box = nullptr) const {
    int n = 0;
    glm::vec4 b(1e9f, 1e9f, -1e9f, -1e9f);
    const glm::ivec2 a = screen(x, y + h), z = screen(x + w, y);
    for (int sy = a.y; sy < z.y; ++sy)
      for (int sx = a.x; sx < z.x; ++sx)
        if (brightness(px(sx, sy)) < level) {
          ++n;
          const float cx = float(sx) * 4, cy = float(180 - sy) * 4;
          b = glm::vec4(std::min(b.x, cx), std::min(b.y, cy), std::max(b.z, cx), std::max(b.w, cy));
        }
    if (box) *box = b;
    return n;
  }
};
using UiFrameTest = EachContext<UiFrameBase>;

TEST_P(UiFrameTest, PanelWithDarkTextAndARawImageShownUpright) {
  json label = node("Label", {fillParent(),
                              {{"type", "Text"}, {"text", "MMMM"}, {"fontSize", 100}, {"color", {0, 0, 0, 1}}}});
  json panel = node("Panel", {rectAt(100, 100, 600, 300), image({0.9f, 0.9f, 0.9f, 1})}, {label});
  json photo = node("Photo", {rectAt(800, 100, 400, 400), {{"type", "RawImage"}}});
  load(json::array({canvas({panel, photo})}));
  auto tex = std::make_shared<Texture>(2, 2);
  tex->setPixel(0, 0, Color(1, 0, 0, 1));  // first row: the top
  tex->setPixel(1, 0, Color(0, 1, 0, 1));
  tex->setPixel(0, 1, Color(0, 0, 1, 1));
  tex->setPixel(1, 1, Color(1, 1, 1, 1));
  UiSystem::findPath("Canvas/Photo")->getComponent<RawImage>()->texture = tex;
  t.frames(1);

  EXPECT_TRUE(near(at(110, 390), {0.9f, 0.9f, 0.9f})) << "the panel's corner, away from the text";
  EXPECT_GT(darkIn(100, 100, 600, 300, 150), 150) << "the glyphs";
  EXPECT_TRUE(near(at(820, 480), {1, 0, 0}, 6)) << "top-left";
  EXPECT_TRUE(near(at(1180, 480), {0, 1, 0}, 6)) << "top-right";
  EXPECT_TRUE(near(at(820, 120), {0, 0, 1}, 6)) << "bottom-left";
  EXPECT_TRUE(near(at(1180, 120), {1, 1, 1}, 6)) << "bottom-right";
  EXPECT_TRUE(near(at(50, 50), {0, 0, 0})) << "no camera: the screen is cleared";
}

struct AlignCase {
  const char* name;
  int alignment;       // TextAnchor
  glm::vec2 expected;  // where the text's centre lies, 0..1 of the box
};
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.name; }

class TextAlignment : public EachContextAndCase<UiFrameBase, AlignCase> {};

TEST_P(TextAlignment, TextSitsWhereItsAnchorSays) {
  json label = node("Label", {rectAt(0, 0, 1280, 720), {{"type", "Text"}, {"text", "Ag"}, {"fontSize", 120},
                                                         {"color", {0, 0, 0, 1}}, {"alignment", param().alignment}}});
  json bg = node("Bg", {rectAt(0, 0, 1280, 720), image({1, 1, 1, 1})}, {label});
  load(json::array({canvas({bg})}));
  t.frames(1);
  glm::vec4 box;
  ASSERT_GT(darkIn(0, 0, 1280, 720, 300, &box), 20);
  const glm::vec2 centre((box.x + box.z) * 0.5f / 1280.0f, (box.y + box.w) * 0.5f / 720.0f);
  EXPECT_NEAR(centre.x, param().expected.x, 0.08f);
  EXPECT_NEAR(centre.y, param().expected.y, 0.08f);
}

INSTANTIATE_TEST_SUITE_P(Anchors, TextAlignment,
                         ::testing::Combine(glFlavors(), ::testing::Values(AlignCase{"UpperLeft", 0, {0.04f, 0.93f}},
                                           AlignCase{"MiddleCenter", 4, {0.5f, 0.5f}},
                                           AlignCase{"LowerRight", 8, {0.96f, 0.07f}})),
                         [](const auto& info) { return caseOnContextName(info); });

TEST_P(UiFrameTest, ButtonsAreTintedByTheirState) {
  auto button = [](const std::string& name, float x) {
    return node(name, {rectAt(x, 200, 200, 200), image({1, 1, 1, 1}), {{"type", "Button"}}});
  };
  load(json::array({canvas({button("Normal", 100), button("Off", 500), button("Held", 900)})}));
  UiSystem::findPath("Canvas/Off")->getComponent<Button>()->interactable = false;
  UiSystem::findPath("Canvas/Held")->getComponent<Button>()->pressed = true;
  t.frames(1);
  const glm::ivec4 normal = at(200, 300), off = at(600, 300), held = at(1000, 300);
  EXPECT_TRUE(near(normal, {1, 1, 1}));
  // White × the disabled colour (0.55 at alpha 0.6) over black.
  EXPECT_TRUE(near(off, glm::vec3(0.55f * 0.6f)));
  EXPECT_LT(brightness(held), brightness(normal)) << "held is darker";
  EXPECT_GT(brightness(held), brightness(off)) << "but not dimmed like a disabled one";
}

TEST_P(UiFrameTest, ScrollAreaClipsItsContent) {
  json content = node("Content", {{{"type", "RectTransform"}, {"anchorMin", {0, 1}}, {"anchorMax", {1, 1}},
                                   {"pivot", {0.5, 1}}, {"sizeDelta", {0, 1000}}},
                                  image({0, 1, 0, 1})});
  json view = node("View", {rectAt(100, 200, 400, 200), {{"type", "ScrollRect"}, {"content", "@Canvas/View/Content"}}},
                   {content});
  load(json::array({canvas({view})}));
  t.frames(1);
  EXPECT_TRUE(near(at(300, 300), {0, 1, 0})) << "inside the area";
  EXPECT_TRUE(near(at(300, 120), {0, 0, 0})) << "below it, where the content reaches, clipped";
}

TEST_P(UiFrameTest, RotationTurnsAnElementAndItsChildrenAboutThePivot) {
  json tip = node("Tip", {{{"type", "RectTransform"}, {"anchorMin", {1, 0.5}}, {"anchorMax", {1, 0.5}},
                           {"pivot", {1, 0.5}}, {"sizeDelta", {40, 40}}},
                          image({1, 0, 0, 1})});
  json bar = node("Bar", {{{"type", "RectTransform"}, {"sizeDelta", {400, 40}}, {"rotation", 90}}, image({0, 0, 1, 1})},
                  {tip});
  load(json::array({canvas({bar})}));
  t.frames(1);
  EXPECT_TRUE(near(at(640, 440), {0, 0, 1})) << "the bar stands upright";
  EXPECT_TRUE(near(at(760, 360), {0, 0, 0})) << "and no longer lies across";
  EXPECT_TRUE(near(at(640, 540), {1, 0, 0})) << "its right-hand tip turned to the top";
}

TEST_P(UiFrameTest, RoundedCornersCutTheCorners) {
  load(json::array({canvas({node("Card", {rectAt(400, 200, 480, 320), image({1, 1, 1, 1}, 80)})})}));
  t.frames(1);
  EXPECT_TRUE(near(at(404, 516), {0, 0, 0})) << "corner cut away";
  EXPECT_TRUE(near(at(404, 360), {1, 1, 1})) << "middle of the left edge";
  EXPECT_TRUE(near(at(640, 516), {1, 1, 1})) << "middle of the top edge";
  EXPECT_TRUE(near(at(640, 360), {1, 1, 1}));
}

TEST_P(UiFrameTest, CanvasesDrawBySortingOrderAndSkipInactiveObjects) {
  json top = canvas({node("Red", {rectAt(0, 0, 640, 720), image({1, 0, 0, 1})})}, 5, "Top");
  json hidden = node("Hidden", {rectAt(0, 0, 1280, 720), image({1, 1, 0, 1})});
  hidden["active"] = false;
  json under = canvas({node("Green", {rectAt(0, 0, 1280, 720), image({0, 1, 0, 1})}), hidden}, 0, "Under");
  load(json::array({top, under}));
  t.frames(1);
  EXPECT_TRUE(near(at(300, 360), {1, 0, 0})) << "the higher order is on top though listed first";
  EXPECT_TRUE(near(at(1000, 360), {0, 1, 0}));
}

INSTANTIATE_TEST_SUITE_P(Contexts, UiFrameTest, glFlavors(), glFlavorTestName);

}  // namespace
}  // namespace tr::test
