/*
 * Polls for failed address openings at the start of each frame and shows a fixed line until a
 * real-time deadline passes. The line's objects are built on the first failure and then only
 * switched on and off, with root_ as the handle to them.
 */
#include "platform/ui/opener_notice.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/os/os.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace tr {
namespace {
// Above the game's canvases and the ad overlay's: the line is the system's.
constexpr int kSortingOrder = 32100;
}  // namespace

bool OpenerNotice::showing() const {
  GameObject* r = root_.get();
  return r && r->activeSelf();
}

void OpenerNotice::beginFrame() {
  Engine* e = Engine::current();
  if (!e) return;
  if (!Os::collectFailures().empty()) show();
  if (GameObject* r = root_.get(); r && r->activeSelf() && e->time().realTime() >= hideAt_) r->setActive(false);
}

// Needs a current engine, which beginFrame checks first. A new failure while the line stands moves
// the deadline, so it stays kSeconds after the latest one.
void OpenerNotice::show() {
  Engine& e = *Engine::current();
  GameObject* r = root_.get();
  if (!r) {
    r = e.createObject(kRootName);
    e.scenes().dontDestroyOnLoad(*r);
    r->addComponent<Canvas>()->sortingOrder = kSortingOrder;
    r->addComponent<RectTransform>();
    GameObject* bar = e.createObject("Line", r->ref());
    auto* rt = bar->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.5f, 0);
    rt->anchoredPosition = Vec2(0, 150);
    rt->sizeDelta = Vec2(900, 64);
    auto* back = bar->addComponent<Image>();
    back->color = Color{0.05f, 0.05f, 0.07f, 0.88f};
    back->cornerRadius = 16;
    back->raycastTarget = false;
    GameObject* label = e.createObject("Text", bar->ref());
    auto* lt = label->addComponent<RectTransform>();
    // Anchors at opposite corners with no size delta make the label fill the bar.
    lt->anchorMin = Vec2(0);
    lt->anchorMax = Vec2(1);
    lt->sizeDelta = Vec2(0);
    auto* text = label->addComponent<Text>();
    text->text = kLine;
    text->fontSize = 30;
    text->wrap = false;
    text->color = Color{1, 1, 1, 1};
    root_ = r->ref();
  }
  // Reached for a new and a reused root alike, since beginFrame deactivates it on expiry.
  r->setActive(true);
  hideAt_ = e.time().realTime() + kSeconds;
}

}  // namespace tr
