// Values shared by both simulated ad networks: banner anchors (ad positions
// 0-6), banner sizes in density-independent units, load/show errors, the
// reward of a rewarded ad and the show result of the secondary network.
#pragma once
#include <string>

namespace tr {

// Where a banner sits on the screen; the numbers are the ad positions that
// the ad configuration stores.
enum class BannerAnchor : int { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5, Center = 6 };
// Values outside 0..6 read as Bottom.
BannerAnchor bannerAnchorFromInt(int position);
const char* bannerAnchorName(BannerAnchor a);

// A banner's size in density-independent units (dp). The primary network
// converts to screen pixels with its pixelsPerDp().
struct BannerSize {
  int width = 320;
  int height = 50;
  bool adaptive = false;  // made by PrimaryAdNetwork::anchoredAdaptiveSize
  bool operator==(const BannerSize&) const = default;
};

// Why a load or show failed. Codes are this simulation's own.
struct AdError {
  enum class Code { Internal = 0, InvalidRequest = 1, NetworkError = 2, NoFill = 3, NotReady = 4, ShowFailed = 5, Destroyed = 6 };
  Code code = Code::Internal;
  std::string message;
};
const char* adErrorCodeName(AdError::Code c);

// What a rewarded ad pays (the game does not use it).
struct AdReward {
  std::string type = "coins";
  double amount = 1;
};

// How a secondary network placement ended.
enum class SecondaryShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };
const char* secondaryShowResultName(SecondaryShowResult r);

// The secondary network's error kinds (its listener's error notice).
enum class SecondaryError : int { NotInitialized = 0, InitializeFailed = 1, InvalidArgument = 2, NoFill = 3, ShowError = 4 };

}  // namespace tr
