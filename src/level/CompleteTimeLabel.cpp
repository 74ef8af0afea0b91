/*
 * Fills the time and star texts from the finished run once, each time the panel is enabled; an
 * unfinished run leaves both as they were.
 */
#include "level/CompleteTimeLabel.h"

#include "level/BestRun.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "state/run_records.h"

namespace tr {
TR_REGISTER(CompleteTimeLabel)

void CompleteTimeLabel::onEnable() {
  BestRun* r = run.get();
  if (!r || !r->finished()) return;
  if (Text* t = gameObject().getComponent<Text>()) {
    std::string line = "TIME " + BestRun::formatTime(r->timeMs());
    // A best of 65430 ms shows as "BEST 1:05.43".
    line += r->newBest() ? "   NEW BEST" : "   BEST " + BestRun::formatTime(r->bestBeforeMs());
    t->setText(line);
  }
  if (Text* s = stars.get()) s->setText(records::starText(r->stars()));
}

}  // namespace tr
