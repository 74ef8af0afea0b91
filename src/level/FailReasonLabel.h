// The fail panel's reason line: says why the level failed, on the text of
// its own object, when the panel opens: the second hit (the car's hit rule
// counted two) or, with fewer hits, a rival that reached the finish first.
#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class FailReasonLabel : public Component {
 public:
  TR_COMPONENT(FailReasonLabel)
  std::string hitsText = "Two hits and you're out!";
  std::string rivalText = "A rival reached the finish first!";
  void onEnable() override;
  static void reflect(TypeBuilder<FailReasonLabel>& t) {
    t.field("hitsText", &FailReasonLabel::hitsText).field("rivalText", &FailReasonLabel::rivalText);
  }
};

}  // namespace tr
