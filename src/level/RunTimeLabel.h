// The HUD's run time: the running time of this try on the text of its own
// object and, on `best`, the level's best time ("-:--.--" until a finish).
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class BestRun;
class Text;

class RunTimeLabel : public Component {
 public:
  TR_COMPONENT(RunTimeLabel)
  Ref<BestRun> run;
  Ref<Text> best;
  void update() override;
  static void reflect(TypeBuilder<RunTimeLabel>& t) { t.field("run", &RunTimeLabel::run).field("best", &RunTimeLabel::best); }

 private:
  int shownTenths_ = -1, shownBest_ = -1;
};

}  // namespace tr
