/*
 * Sizes and places UI rectangles by writing to RectTransform, mostly from lateUpdate, so the
 * result follows changes to text, children or settings each frame. Fitting and grid placement
 * write sizes and positions directly, while scrolling only keeps an offset, which
 * RectTransform::rect() applies to the content.
 */
#include "platform/ui/layout.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace tr {
TR_REGISTER(ContentSizeFitter)
TR_REGISTER(GridLayout)
TR_REGISTER(ScrollRect)

void ContentSizeFitter::fit() {
  auto* rt = gameObject().getComponent<RectTransform>();
  auto* text = gameObject().getComponent<Text>();
  if (!rt || !text) return;
  Vec2 pref = text->preferredSize();
  Vec2 cur = rt->size();
  Vec2 want = cur;
  // Only PreferredSize changes an axis; MinSize leaves it alone, as Unconstrained does.
  if (horizontalFit == FitMode::PreferredSize) want.x = pref.x;
  if (verticalFit == FitMode::PreferredSize) want.y = pref.y;
  if (want != cur) rt->setSize(want);
}

void GridLayout::arrange() {
  int i = 0;
  GameObject& o = gameObject();
  for (size_t k = 0; k < o.childCount(); ++k) {
    GameObject* c = o.child(k);
    if (!c || !c->activeSelf()) continue;
    auto* rt = c->getComponent<RectTransform>();
    if (!rt) continue;
    // Inactive children and those without a RectTransform take no cell. With the default 5
    // columns, i = 7 gives column 2, row 1, placed at (230, -120).
    int col = i % std::max(1, columns), row = i / std::max(1, columns);
    rt->anchorMin = rt->anchorMax = Vec2(0, 1);
    rt->pivot = Vec2(0, 1);
    rt->anchoredPosition = Vec2(padding.x + float(col) * (cellSize.x + spacing.x),
                                -(padding.y + float(row) * (cellSize.y + spacing.y)));
    rt->sizeDelta = cellSize;
    ++i;
  }
  if (fitHeight)
    if (auto* rt = o.getComponent<RectTransform>()) {
      // Rounds up, so a part-filled row counts: 7 children in 5 columns give (7 + 4) / 5 = 2 rows,
      // and by default a height of 20 + 200 + 10 = 230.
      int rows = (i + std::max(1, columns) - 1) / std::max(1, columns);
      float h = 2 * padding.y + float(rows) * cellSize.y + float(std::max(0, rows - 1)) * spacing.y;
      Vec2 s = rt->size();
      if (s.y != h) rt->setSize({s.x, h});
    }
}

void ScrollRect::scrollBy(Vec2 d) {
  if (vertical) offset.y += d.y;
  if (horizontal) offset.x += d.x;
  clamp();
}

void ScrollRect::clamp() {
  auto* view = gameObject().getComponent<RectTransform>();
  GameObject* c = content.get();
  auto* cr = c ? c->getComponent<RectTransform>() : nullptr;
  if (!view || !cr) {
    offset = Vec2(0);
    return;
  }
  Vec2 saved = offset;
  offset = Vec2(0);
  UiRect v = view->rect(), r = cr->rect();
  offset = saved;
  // Content smaller than the view gives a limit of 0, which pins it to the start.
  float maxY = std::max(0.f, r.h - v.h), maxX = std::max(0.f, r.w - v.w);
  offset.y = std::clamp(offset.y, 0.f, maxY);
  offset.x = std::clamp(offset.x, 0.f, maxX);
}

bool ScrollRect::overflows() const {
  auto* view = gameObject().getComponent<RectTransform>();
  GameObject* c = content.get();
  auto* cr = c ? c->getComponent<RectTransform>() : nullptr;
  if (!view || !cr) return false;
  // Sizes only: the scroll offset moves the content, not its extent.
  const Vec2 v = view->size(), r = cr->size();
  // Half a pixel of slack keeps rounding from showing the hint.
  return (vertical && r.y > v.y + 0.5f) || (horizontal && r.x > v.x + 0.5f);
}

void ScrollRect::lateUpdate() {
  GameObject* hint = overflowHint.get();
  if (!hint) return;
  // The content's layout may resize it in this same late pass; the hint
  // follows a frame later at worst.
  const bool on = overflows();
  if (hint->activeSelf() != on) hint->setActive(on);
}

}  // namespace tr
