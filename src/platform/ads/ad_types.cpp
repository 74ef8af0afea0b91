/*
 * Turns stored anchor numbers into enum values and enum values into short English words. Each name
 * function switches without a default case and returns a fallback after the switch.
 */
#include "platform/ads/ad_types.h"

namespace tr {

// The range test comes before the cast: 6 gives Center, while -1 and 7 both give Bottom. An anchor
// numbered above 6 would need the upper bound raised here.
BannerAnchor bannerAnchorFromInt(int p) { return p >= 0 && p <= 6 ? BannerAnchor(p) : BannerAnchor::Bottom; }

const char* bannerAnchorName(BannerAnchor a) {
  switch (a) {
    case BannerAnchor::Top: return "top";
    case BannerAnchor::Bottom: return "bottom";
    case BannerAnchor::TopLeft: return "top-left";
    case BannerAnchor::TopRight: return "top-right";
    case BannerAnchor::BottomLeft: return "bottom-left";
    case BannerAnchor::BottomRight: return "bottom-right";
    case BannerAnchor::Center: return "centre";
  }
  // Only a number cast to the enum without bannerAnchorFromInt can get here.
  return "bottom";
}

const char* adErrorCodeName(AdError::Code c) {
  switch (c) {
    case AdError::Code::Internal: return "internal error";
    case AdError::Code::InvalidRequest: return "invalid request";
    case AdError::Code::NetworkError: return "network error";
    case AdError::Code::NoFill: return "no fill";
    case AdError::Code::NotReady: return "not ready";
    case AdError::Code::ShowFailed: return "show failed";
    case AdError::Code::Destroyed: return "destroyed";
  }
  return "internal error";
}

const char* secondaryShowResultName(SecondaryShowResult r) {
  switch (r) {
    case SecondaryShowResult::Failed: return "failed";
    case SecondaryShowResult::Skipped: return "skipped";
    case SecondaryShowResult::Finished: return "finished";
  }
  return "failed";
}

}  // namespace tr
