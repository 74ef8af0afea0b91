#include "level/RunTimeLabel.h"

#include <cmath>

#include "level/BestRun.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"

namespace tr {
TR_REGISTER(RunTimeLabel)

void RunTimeLabel::update() {
  BestRun* r = run.get();
  if (!r) return;
  // The text is laid out again only when what it says changes.
  int tenths = int(std::floor(r->seconds() * 10));
  if (tenths != shownTenths_) {
    shownTenths_ = tenths;
    if (Text* t = gameObject().getComponent<Text>()) t->setText(BestRun::formatTime(tenths * 100, true));
  }
  // A finish that beat the best shows the new best at once.
  int bestMs = r->finished() && r->newBest() ? r->timeMs() : r->bestBeforeMs();
  if (bestMs != shownBest_) {
    shownBest_ = bestMs;
    if (Text* b = best.get()) {
      b->gameObject().setActive(true);
      b->setText(bestMs > 0 ? "BEST " + BestRun::formatTime(bestMs) : "BEST -:--.--");
    }
  }
}

}  // namespace tr
