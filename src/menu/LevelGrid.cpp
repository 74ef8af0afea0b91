#include "menu/LevelGrid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "menu/LevelButtonIdentifier.h"
#include "menu/LevelStars.h"
#include "menu/LockedLook.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"

namespace tr {
TR_REGISTER(LevelGrid)

namespace {
// The scroll view whose content is `o`, if any.
ScrollRect* viewOf(GameObject& o) {
  GameObject* p = o.parent().get();
  auto* s = p ? p->getComponent<ScrollRect>() : nullptr;
  return s && s->content.get() == &o ? s : nullptr;
}
}  // namespace

void LevelGrid::build() {
  if (built_) return;
  built_ = true;
  GameObject* tpl = button.get();  // null with the reason logged
  Engine* engine = Engine::current();
  if (!tpl || !engine) return;
  const auto ids = tpl->getComponentsInChildren<LevelButtonIdentifier>(true);
  oneButtonPerCopy_ = ids.size() == 1 && &ids[0]->gameObject() == tpl;
  if (auto* layout = gameObject().getComponent<GridLayout>()) {
    // Its geometry is the grid's; placing the copies by their order among
    // the children would put the pool's copies in the first cells.
    columns_ = std::max(1, layout->columns);
    cellW_ = layout->cellSize.x, cellH_ = layout->cellSize.y;
    gapX_ = layout->spacing.x, gapY_ = layout->spacing.y;
    padX_ = layout->padding.x, padY_ = layout->padding.y;
    layout->setEnabled(false);
  }
  const int levels = std::max(count, 0);
  size_t pool = size_t(levels);
  if (ScrollRect* view = viewOf(gameObject()))
    if (auto* vr = view->gameObject().getComponent<RectTransform>()) {
      // Rows the view can show at once (one more for a row cut at each
      // edge), and the spares each side.
      const int rows = int(std::ceil(vr->size().y / (cellH_ + gapY_))) + 1 + 2 * std::max(spareRows, 0);
      pool = std::min(pool, size_t(rows) * size_t(columns_));
    }
  copies_.reserve(pool);
  slots_.reserve(pool);
  for (size_t i = 0; i < pool; ++i) {
    GameObject* copy = engine->instantiate(*tpl, gameObject().ref());
    if (!copy) break;
    copies_.push_back(copy->ref());
    Slot s;
    for (Text* t : copy->getComponentsInChildren<Text>(true))
      if (t->text == "#") s.numbers.emplace_back(t);
    slots_.push_back(std::move(s));
  }
  levels_ = levels;
  fitContent();
  bind();
}

void LevelGrid::show(int mode, int levels, int open) {
  mode_ = mode;
  levels_ = std::clamp(levels, 0, std::max(count, 0));
  open_ = open;
  shown_ = true;
  dirty_ = true;
  fitContent();
  if (ScrollRect* view = viewOf(gameObject())) view->clamp();
  bind();
}

int LevelGrid::levelOf(const Button& b) const {
  for (size_t i = 0; i < copies_.size(); ++i)
    if (copies_[i].id() == b.gameObject().handleId()) return slots_[i].level;
  return 0;
}

void LevelGrid::scrollTo(int n) {
  ScrollRect* view = viewOf(gameObject());
  if (!view || n < 1) return;
  const int row = (n - 1) / columns_;
  view->offset.y = padY_ + float(row) * (cellH_ + gapY_);
  view->clamp();
  bind();
}

void LevelGrid::fitContent() {
  auto* rt = gameObject().getComponent<RectTransform>();
  if (!rt) return;
  const int rows = (levels_ + columns_ - 1) / columns_;
  const float h = 2 * padY_ + float(rows) * cellH_ + float(std::max(0, rows - 1)) * gapY_;
  const Vec2 s = rt->size();
  if (s.y != h) rt->setSize({s.x, h});
}

void LevelGrid::bind() {
  const int pool = int(slots_.size());
  if (!pool) return;
  const int poolRows = std::max(1, pool / columns_);
  const int rows = (levels_ + columns_ - 1) / columns_;
  int first = 0;  // first row bound
  if (ScrollRect* view = viewOf(gameObject())) {
    const int top = int(std::floor(std::max(0.f, view->offset.y - padY_) / (cellH_ + gapY_)));
    first = std::clamp(top - std::max(spareRows, 0), 0, std::max(0, rows - poolRows));
  }
  // Level n always takes slot (n - 1) % pool, so a scroll rebinds only the
  // copies whose row left the window.
  const int firstLevel = first * columns_ + 1;
  for (int n = firstLevel; n < firstLevel + pool; ++n) {
    const size_t slot = size_t((n - 1) % pool);
    if (dirty_ || slots_[slot].level != n) bindSlot(slot, n);
  }
  dirty_ = false;
}

void LevelGrid::bindSlot(size_t slot, int n) {
  GameObject* copy = copies_[slot].get();
  Slot& s = slots_[slot];
  s.level = n;
  if (!copy) return;
  const std::string number = std::to_string(n);
  copy->setName("Level" + number);
  auto* b = copy->getComponent<Button>();
  // A finger held on a copy that scrolls away does not press its new level.
  if (b) b->pressed = false;
  if (n > levels_) {
    if (copy->activeSelf()) copy->setActive(false);
    return;
  }
  for (const Ref<Text>& t : s.numbers)
    if (Text* text = t.get()) text->setText(number);
  if (auto* rt = copy->getComponent<RectTransform>()) {
    const int col = (n - 1) % columns_, row = (n - 1) / columns_;
    rt->anchorMin = rt->anchorMax = Vec2(0, 1);
    rt->pivot = Vec2(0, 1);
    rt->anchoredPosition = Vec2(padX_ + float(col) * (cellW_ + gapX_), -(padY_ + float(row) * (cellH_ + gapY_)));
    rt->sizeDelta = Vec2(cellW_, cellH_);
  }
  if (shown_) {
    // What the menu would set on a button of its own: locked levels are
    // not interactable and hide their label (the locked view shows the
    // number with a padlock).
    const bool open = n <= open_;
    if (b) b->setInteractable(open);
    if (Text* label = copy->getComponentInChildren<Text>(true))
      if (label->gameObject().activeSelf() != open) label->gameObject().setActive(open);
  }
  if (!copy->activeSelf()) copy->setActive(true);
  if (!shown_) return;
  for (LevelStars* stars : copy->getComponentsInChildren<LevelStars>(true)) stars->showFor(mode_, n);
  // The padlock and tick follow the new level in this frame, not the next.
  if (auto* look = copy->getComponent<LockedLook>()) look->update();
}

}  // namespace tr
