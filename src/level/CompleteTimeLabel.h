// The complete panel's time line: this run's time and "NEW BEST" when it
// beat the best (else the best beside it), on the text of its own object;
// and the run's stars on `stars` ("★★☆"), read when the panel shows.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class BestRun;
class Text;

class CompleteTimeLabel : public Component {
 public:
  TR_COMPONENT(CompleteTimeLabel)
  Ref<BestRun> run;
  Ref<Text> stars;
  void onEnable() override;
  static void reflect(TypeBuilder<CompleteTimeLabel>& t) {
    t.field("run", &CompleteTimeLabel::run).field("stars", &CompleteTimeLabel::stars);
  }
};

}  // namespace tr
