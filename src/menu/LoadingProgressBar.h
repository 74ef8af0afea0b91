// The progress bar of a loading screen: each time its object is shown, its
// fill grows from empty to full over `seconds` of game time, the same clock
// the loading wait counts. `fill` is a child whose rectangle stretches
// from the bar's left edge (its anchorMax.x is set to the fraction done);
// `percent`, when set, shows the fraction as "NN%".
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class Text;

class LoadingProgressBar : public Component {
 public:
  TR_COMPONENT(LoadingProgressBar)
  ObjectRef fill;
  Ref<Text> percent;
  float seconds = 3;

  // 0..1, how far the bar is.
  float fraction() const { return fraction_; }

  void onEnable() override;
  void update() override;
  static void reflect(TypeBuilder<LoadingProgressBar>& t) {
    t.field("fill", &LoadingProgressBar::fill)
        .field("percent", &LoadingProgressBar::percent)
        .field("seconds", &LoadingProgressBar::seconds);
  }

 private:
  void apply();
  double shownAt_ = 0;
  float fraction_ = 0;
};

}  // namespace tr
