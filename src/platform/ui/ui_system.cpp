/*
 * Finds which UI object lies under a canvas point and runs button clicks, from a point or from an
 * object path. Both ways go through hitTest, which takes the last drawn raycast target under the
 * point and looks for a button on it or its parents. Nothing is cached: canvases, rectangles and
 * clips are read afresh from the current world on each call.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"

namespace tr {
namespace {

std::vector<Canvas*> canvasesInOrder() {
  std::vector<Canvas*> cs;
  if (World* w = World::current())
    for (Canvas* c : w->findObjectsOfType<Canvas>())
      if (c->isActiveAndEnabled()) cs.push_back(c);
  // Stable, so canvases with equal sortingOrder keep the order they were found in.
  std::stable_sort(cs.begin(), cs.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return cs;
}

// Is the point inside every scroll area that clips this object?
bool insideClips(const GameObject& o, Vec2 p) {
  // Starts at the parent, so a scroll area's own graphic is not tested as its own clip. An area
  // without a RectTransform clips nothing.
  for (GameObject* a = o.parent().get(); a; a = a->parent().get())
    if (a->getComponent<ScrollRect>())
      if (auto* r = a->getComponent<RectTransform>(); r && !r->rect().contains(p)) return false;
  return true;
}

// The topmost raycast-target graphic under the point, in drawing order.
GameObject* topGraphic(Vec2 p) {
  // Each match overwrites the one before, so the walk must follow drawing order for the topmost
  // object to win.
  GameObject* top = nullptr;
  for (Canvas* c : canvasesInOrder())
    c->gameObject().visit(
        [&](GameObject& o) {
          Graphic* g = nullptr;
          for (auto& comp : o.components())
            if (auto* gg = dynamic_cast<Graphic*>(comp.get()); gg && gg->isActiveAndEnabled() && gg->raycastTarget) g = gg;
          if (!g) return;
          auto* rt = o.getComponent<RectTransform>();
          if (rt && rt->rect().contains(p) && insideClips(o, p)) top = &o;
        },
        false);
  return top;
}

}  // namespace

Canvas* UiSystem::canvasOf(const GameObject& o) { return o.getComponentInParent<Canvas>(); }

// Only the topmost graphic counts. A label on a button resolves to that button through its
// parents, while a graphic with no button above it blocks whatever lies beneath.
Button* UiSystem::hitTest(Vec2 p) {
  GameObject* g = topGraphic(p);
  if (!g) return nullptr;
  Button* b = g->getComponentInParent<Button>();
  if (!b || !b->isActiveAndEnabled() || !b->interactable) return nullptr;
  return b;
}

bool UiSystem::tap(Vec2 p) {
  Button* b = hitTest(p);
  if (!b) return false;
  b->click();
  return true;
}

GameObject* UiSystem::findPath(std::string_view path) {
  World* w = World::current();
  if (!w) return nullptr;
  // For "A/B/C" the root must be named "A" and is then asked for "B/C". If that fails the search
  // goes on, as several roots may share a name.
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (GameObject* r : w->allRoots()) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r;
    if (GameObject* f = r->findChild(path.substr(slash + 1))) return f;
  }
  return nullptr;
}

std::string UiSystem::pressPath(std::string_view path) {
  GameObject* o = findPath(path);
  if (!o) return "no object at '" + std::string(path) + "'";
  if (!o->activeInHierarchy()) return "'" + std::string(path) + "' is inactive";
  auto* b = o->getComponent<Button>();
  if (!b) return "'" + std::string(path) + "' has no button";
  if (!b->interactable) return "'" + std::string(path) + "' is not interactable";
  auto* rt = o->getComponent<RectTransform>();
  if (!rt) return "'" + std::string(path) + "' has no layout rectangle";
  // Scroll a clipped button into view first, as a player would.
  for (GameObject* a = o->parent().get(); a; a = a->parent().get())
    if (auto* s = a->getComponent<ScrollRect>()) {
      auto* vr = a->getComponent<RectTransform>();
      if (!vr) continue;
      // Each step moves by wheelStep towards the button's centre. The loop ends when the centre is
      // in view, when the offset stops changing at the end of the range, or after 200 steps.
      for (int i = 0; i < 200 && !vr->rect().contains(rt->rect().center()); ++i) {
        float dy = rt->rect().center().y < vr->rect().center().y ? s->wheelStep : -s->wheelStep;
        Vec2 before = s->offset;
        s->scrollBy({0, dy});
        if (s->offset == before) break;
      }
    }
  Vec2 c = rt->rect().center();
  Button* hit = hitTest(c);
  if (hit != b) {
    GameObject* top = topGraphic(c);
    return "'" + std::string(path) + "' is covered by '" + (top ? top->path() : std::string("nothing")) + "'";
  }
  b->click();
  return {};
}

}  // namespace tr
