/*
 * Attaches a single press listener to the button on the same object, however often that object is
 * switched on. A press passes the choice held at that moment to the shared banner helpers.
 */
#include "ads/core/Vesk_BannerFunctions.h"

#include "ads/core/BannerRuns.h"
#include "platform/core/game_object.h"
#include "platform/ui/button.h"

namespace tr {
TR_REGISTER(Vesk_BannerFunctions)

void Vesk_BannerFunctions::onEnable() {
  if (listening_) return;
  Button* button = gameObject().getComponent<Button>();
  if (!button) {
    logWarning("no Button on this object; its presses cannot choose a banner");
    return;
  }
  // A weak handle is captured instead of this, so a press finds null once the component is gone.
  Ref<Vesk_BannerFunctions> self = this;
  button->onClick.addListener([self] {
    if (Vesk_BannerFunctions* v = self.get()) v->ShowBannerAds();
  });
  // Set only after attaching, so a switch-on that found no button tries again next time.
  listening_ = true;
}

void Vesk_BannerFunctions::ShowBannerAds() {
  if (targetBanner == TargetBanner::NoBanner) {
    hideFixedBanners();
    return;
  }
  showOneBanner(*this, int32_t(targetBanner));
}

}  // namespace tr
