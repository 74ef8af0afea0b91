#include "platform/ui/layout_check.h"

#include <algorithm>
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
  UiRect ink;     // a text's words as placed in its box (else its box)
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
  return w > 1 && h > 1 ? w * h : 0;  // touching edges (rounded) are no overlap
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

// Where the words of a text of this size sit in its box (y grows upwards).
UiRect placed(const UiRect& box, float w, float h, TextAnchor a) {
  const int i = static_cast<int>(a);
  const int col = i % 3, row = i / 3;  // row 0 = upper
  const float x = box.x + (box.w - w) * (col * 0.5f);
  const float y = box.y + (box.h - h) * ((2 - row) * 0.5f);
  return {x, y, w, h};
}

bool drawsABox(const GameObject& o) {
  const auto* image = o.getComponent<Image>();
  return image && image->enabled() && image->color.a > 0;
}

void collect(GameObject& o, const std::string& path, bool scrolled, std::vector<Control>& out) {
  if (!o.activeSelf()) return;
  if (auto* rt = o.getComponent<RectTransform>()) out.push_back({&o, path, rt->rect(), scrolled, rt->rect()});
  const ScrollRect* scroll = o.getComponent<ScrollRect>();
  for (const ObjectRef& c : o.children()) {
    GameObject* child = c.get();
    if (!child) continue;
    const bool content = scroll && scroll->content.get() == child;
    collect(*child, path.empty() ? child->name() : path + "/" + child->name(), scrolled || content, out);
  }
}

// The button a control belongs to (itself or its nearest ancestor with one).
const GameObject* cardOf(const GameObject& o) {
  for (const GameObject* p = &o; p; p = p->parent().get())
    if (p->getComponent<Button>()) return p;
  return nullptr;
}

bool buttonsHas(const std::vector<const Control*>& buttons, const Control* c) {
  return std::find(buttons.begin(), buttons.end(), c) != buttons.end();
}

}  // namespace

std::vector<LayoutFault> checkPanelLayout(GameObject& panel, const std::string& panelName,
                                          const std::vector<LayoutCover>& covers) {
  std::vector<LayoutFault> faults;
  std::vector<Control> all;
  collect(panel, "", false, all);
  std::vector<const Control*> buttons, texts;
  for (Control& c : all) {
    const auto* button = c.object->getComponent<Button>();
    const auto* text = c.object->getComponent<Text>();
    const bool interactable = button && button->interactable && button->enabled();
    const bool shown = text && text->enabled() && !text->text.empty() && text->color.a > 0;
    // An empty text is a line the game fills later (a time, a score).
    const bool slot = text && text->enabled() && text->text.empty() && text->color.a > 0;
    if (slot && !c.scrolled && c.rect.w > 0 && c.rect.h > 0)
      for (const LayoutCover& cover : covers)
        if (overlapArea(c.rect, cover.rect) > 1.0f)
          faults.push_back({panelName, c.path, "(a line the game fills) lies under " + cover.what + " " +
                                                   rectText(c.rect) + " " + rectText(cover.rect)});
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
      c.ink = placed(c.rect, std::min(w, c.rect.w), std::min(h, c.rect.h), text->alignment);
      texts.push_back(&c);
    }
    // Under a banner: the words (or the button) as drawn. Scrolled content
    // may pass under one; its view is what must stay clear.
    if (!c.scrolled)
      for (const LayoutCover& cover : covers) {
        const UiRect& mine = shown && !interactable ? c.ink : c.rect;
        if (overlapArea(mine, cover.rect) > 1.0f)
          faults.push_back({panelName, name, "lies under " + cover.what + " " + rectText(mine) + " " + rectText(cover.rect)});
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
  // A button over (or under) words that are not its own label: they show
  // through it or hide part of it, and the two read as one control.
  for (const Control* a : buttons)
    for (const Control* t : texts) {
      if (a->scrolled != t->scrolled || isAncestor(a->object, t->object) || isAncestor(t->object, a->object)) continue;
      if (overlapArea(a->rect, t->ink) > 1.0f)
        faults.push_back({panelName, a->path, "covers text " + t->path + " " + rectText(a->rect) + " " + rectText(t->ink)});
    }
  // Words on one card cut by a box of another card drawn after them (the
  // next card of a row): the text fits its own box, but the player reads
  // only part of it. A card's own overlay (its locked look) may cover its
  // own words on purpose.
  for (const Control* t : texts) {
    const GameObject* card = cardOf(*t->object);
    if (!card) continue;
    bool after = false;
    for (const Control& c : all) {
      if (&c == t) { after = true; continue; }
      if (!after || !drawsABox(*c.object) || buttonsHas(buttons, &c)) continue;
      const GameObject* other = cardOf(*c.object);
      if (!other || other == card || c.scrolled != t->scrolled) continue;
      if (overlapArea(c.rect, t->ink) > 1.0f)
        faults.push_back({panelName, t->path, "text cut by " + c.path + " " + rectText(t->ink) + " " + rectText(c.rect)});
    }
  }
  return faults;
}

std::string describe(const LayoutFault& f) {
  return f.panel + ": " + (f.control.empty() ? std::string("(panel)") : f.control) + " " + f.problem;
}

}  // namespace tr
