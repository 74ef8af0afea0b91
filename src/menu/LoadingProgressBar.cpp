/*
 * Works out the bar's fraction from the game time since it was enabled, so frame rate does not
 * change how long it takes; reset and update both draw through apply.
 */
#include "menu/LoadingProgressBar.h"

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace tr {
TR_REGISTER(LoadingProgressBar)

void LoadingProgressBar::onEnable() {
  shownAt_ = Time::current() ? Time::current()->time() : 0;
  fraction_ = 0;
  apply();
}

void LoadingProgressBar::update() {
  double now = Time::current() ? Time::current()->time() : shownAt_;
  // With 3 seconds, 1.5 elapsed gives 0.5; a length of zero or less gives a full bar without
  // dividing.
  fraction_ = seconds > 0 ? float(std::clamp((now - shownAt_) / seconds, 0.0, 1.0)) : 1.f;
  apply();
}

void LoadingProgressBar::apply() {
  // Measured from the left anchor: from 0.2, half done ends at 0.6.
  if (GameObject* f = fill.get())
    if (auto* rt = f->getComponent<RectTransform>()) rt->anchorMax.x = rt->anchorMin.x + (1 - rt->anchorMin.x) * fraction_;
  if (Text* t = percent.get()) t->setText(std::to_string(int(fraction_ * 100 + 0.5f)) + "%");
}

}  // namespace tr
