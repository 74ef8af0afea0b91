// A button's banner choice: each press of the button on the same object
// shows one fixed-size banner and hides the other two (when that banner's
// switch is on; otherwise nothing changes), or, with NoBanner, hides all
// three. Banners are not moved and isAdsInit is not asked.
#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class Vesk_BannerFunctions : public Component {
 public:
  TR_COMPONENT(Vesk_BannerFunctions)
  enum class TargetBanner : int32_t { smallBanner = 0, mediumBanner = 1, largeBanner = 2, NoBanner = 3 };

  TargetBanner targetBanner = TargetBanner::NoBanner;

  void onEnable() override;
  void ShowBannerAds();

  static void reflect(TypeBuilder<Vesk_BannerFunctions>& t) {
    t.field("targetBanner", &Vesk_BannerFunctions::targetBanner)
        .op("ShowBannerAds", &Vesk_BannerFunctions::ShowBannerAds);
  }

 private:
  bool listening_ = false;  // the press listener is attached once
};

}  // namespace tr
