#include "state/CoinBalanceLabel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/ads/ad_platform.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/graphic.h"
#include "state/pref_keys.h"

namespace tr {
TR_REGISTER(CoinBalanceLabel)

void CoinBalanceLabel::reflect(TypeBuilder<CoinBalanceLabel>& t) {
  t.field("amount", &CoinBalanceLabel::amount)
      .field("gain", &CoinBalanceLabel::gain)
      .field("countSeconds", &CoinBalanceLabel::countSeconds)
      .field("gainSeconds", &CoinBalanceLabel::gainSeconds);
}

void CoinBalanceLabel::onEnable() {
  target_ = shown_ = countFrom_ = Prefs::getInt(keys::Coins);
  countAge_ = 0;
  gainSum_ = 0;
  gainAge_ = -1;
  if (GameObject* g = gain.get()) g->setActive(false);
  write();
}

void CoinBalanceLabel::update() {
  // Real time, so a frozen game (the finish stops the clock) still sees the
  // count end; held while a full-screen ad covers the counter, so a video's
  // "+N" is there when the video closes.
  AdPlatform* ads = AdPlatform::current();
  bool covered = ads && ads->fullScreenAdShowing();
  double dt = Time::current() && !covered ? Time::current()->unscaledDeltaTime() : 0;
  int32_t stored = Prefs::getInt(keys::Coins);
  if (stored != target_) {
    if (stored > target_) {
      gainSum_ += int64_t(stored) - target_;
      gainAge_ = 0;
      if (GameObject* g = gain.get()) {
        g->setActive(true);
        if (Text* t = g->getComponentInChildren<Text>(true)) {
          std::string caption(1, '+');
          caption += std::to_string(gainSum_);
          t->setText(std::move(caption));
        }
      }
      countFrom_ = shown_;
    } else {
      countFrom_ = stored;  // a spend shows at once
    }
    target_ = stored;
    countAge_ = 0;
  }
  if (shown_ != target_) {
    countAge_ += dt;
    double f = countSeconds > 0 ? std::min(1.0, countAge_ / countSeconds) : 1.0;
    shown_ = f >= 1 ? target_ : int32_t(std::llround(countFrom_ + (double(target_) - countFrom_) * f));
  }
  if (gainAge_ >= 0) {
    gainAge_ += dt;
    // The "+N" stays while the count runs and a moment after.
    if (shown_ == target_ && gainAge_ > std::max<double>(gainSeconds, countSeconds)) {
      gainAge_ = -1;
      gainSum_ = 0;
      if (GameObject* g = gain.get()) g->setActive(false);
    }
  }
  write();
}

void CoinBalanceLabel::write() {
  if (Text* t = amount.get()) t->setText(std::to_string(shown_));
}

}  // namespace tr
