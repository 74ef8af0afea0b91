#include "platform/ui/layout_check.h"

#include <cstdio>

#include "platform/core/game_object.h"
#include "platform/font/text_layout.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_fonts.h"
#include "platform/ui/ui_screen.h"

namespace tr {
namespace {

// Half a canvas pixel of slack: anchored edges land on the screen's edge.
constexpr float kSlack = 0.5f;

struct Control {
  GameObject* object;
  std::string path;
  UiRect rect;
  bool scrolled;  // inside a scroll area's content
};

std::string rectText(const UiRect& r) {
  char b[96];
  std::snprintf(b, sizeof b, "(x %.0f, y %.0f, %.0f x %.0f)", r.x, r.y, r.w, r.h);
  return b;
}

bool inside(const UiRect& r, float x0, float y0, float x1, float y1) {
  return r.x >= x0 - kSlack && r.y >= y0 - kSlack && r.x + r.w <= x1 + kSlack && r.y + r.h <= y1 + kSlack;
}

float overlapArea(const UiRect& a, const UiRect& b) {
  const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0 && h > 0 ? w * h : 0;
}

bool isAncestor(const GameObject* a, const GameObject* b) {
  for (const GameObject* o = b->parent().get(); o; o = o->parent().get())
    if (o == a) return true;
  return false;
}

const Canvas* canvasOf(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent().get())
    if (const Canvas* c = p->getComponent<Canvas>()) return c;
  return nullptr;
}

void collect(GameObject& o, const std::string& path, bool scrolled, std::vector<Control>& out) {
  if (!o.activeSelf()) return;
  if (auto* rt = o.getComponent<RectTransform>()) out.push_back({&o, path, rt->rect(), scrolled});
  const ScrollRect* scroll = o.getComponent<ScrollRect>();
  for (const ObjectRef& c : o.children()) {
    GameObject* child = c.get();
    if (!child) continue;
    const bool content = scroll && scroll->content.get() == child;
    collect(*child, path.empty() ? child->name() : path + "/" + child->name(), scrolled || content, out);
  }
}

}  // namespace

std::vector<LayoutFault> checkPanelLayout(GameObject& panel, const std::string& panelName) {
  std::vector<LayoutFault> faults;
  std::vector<Control> all;
  collect(panel, "", false, all);
  std::vector<const Control*> buttons;
  for (const Control& c : all) {
    const auto* button = c.object->getComponent<Button>();
    const auto* text = c.object->getComponent<Text>();
    const bool interactable = button && button->interactable && button->enabled();
    const bool shown = text && text->enabled() && !text->text.empty() && text->color.a > 0;
    if (!interactable && !shown) continue;
    if (c.rect.w <= 0 || c.rect.h <= 0) continue;
    const std::string name = c.path.empty() ? panelName : c.path;
    if (!c.scrolled) {
      const Canvas* canvas = canvasOf(*c.object);
      const Vec2 size = canvas ? canvas->canvasSize() : Vec2(1280, 720);
      const Vec4 safe = UiScreen::safeCanvasRect(canvas ? canvas->referenceResolution.y : 720.0f);
      if (!inside(c.rect, 0, 0, size.x, size.y))
        faults.push_back({panelName, name, "lies off-screen " + rectText(c.rect)});
      else if (!inside(c.rect, safe.x, safe.y, safe.x + safe.z, safe.y + safe.w))
        faults.push_back({panelName, name, "lies outside the safe area " + rectText(c.rect)});
    }
    if (interactable) buttons.push_back(&c);
    if (shown) {
      float w = 0, h = 0;
      measureText(UiFonts::atlas(text->bold), text->text, text->fontSize, text->wrap ? c.rect.w : 0, w, h);
      if (w > c.rect.w + 1 || h > c.rect.h + 1) {
        char b[64];
        std::snprintf(b, sizeof b, " needs %.0f x %.0f, ", w, h);
        faults.push_back({panelName, name, "text \"" + text->text + "\"" + b + "its box is " + rectText(c.rect)});
      }
    }
  }
  for (size_t i = 0; i < buttons.size(); ++i)
    for (size_t j = i + 1; j < buttons.size(); ++j) {
      const Control& a = *buttons[i];
      const Control& b = *buttons[j];
      if (isAncestor(a.object, b.object) || isAncestor(b.object, a.object)) continue;
      if (overlapArea(a.rect, b.rect) > 1.0f)
        faults.push_back({panelName, a.path, "overlaps " + b.path + " " + rectText(a.rect) + " " + rectText(b.rect)});
    }
  return faults;
}

std::string describe(const LayoutFault& f) {
  return f.panel + ": " + (f.control.empty() ? std::string("(panel)") : f.control) + " " + f.problem;
}

}  // namespace tr
