// The banner choice of Vesk_BannerFunctions, made each time its panel is
// shown: one fixed-size banner shown and the other two hidden (when its
// switch is on), or all three hidden with NoBanner.
#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class Vesk_BannerTransformer : public Component {
 public:
  TR_COMPONENT(Vesk_BannerTransformer)
  enum class TargetBanner : int32_t { smallBanner = 0, mediumBanner = 1, largeBanner = 2, NoBanner = 3 };

  TargetBanner targetBanner = TargetBanner::NoBanner;

  void onEnable() override;

  static void reflect(TypeBuilder<Vesk_BannerTransformer>& t) {
    t.field("targetBanner", &Vesk_BannerTransformer::targetBanner);
  }
};

}  // namespace tr
