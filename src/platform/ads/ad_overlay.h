// Draws the simulated networks' ads over the game with the UI layer: one
// canvas object "AdOverlay" in the persistent scene, above every other
// canvas. Banners sit at their anchor with a "Test ad" look and their size;
// a full-screen interstitial gets its close control after a delay; a video
// (rewarded or a secondary placement) shows a countdown, a progress bar,
// skip and, at its end, close. While a full-screen ad stands, a full-screen
// backdrop catches every tap, so the game underneath takes no input.
//
// Object paths, for tests (UiSystem::pressPath goes through the same hit
// test as a tap):
//   "AdOverlay/FullScreen"            the full-screen panel (active while shown)
//   "AdOverlay/FullScreen/Close"      close control (after the delay / at the end)
//   "AdOverlay/FullScreen/Skip"       skip (videos, after the skip delay)
//   "AdOverlay/FullScreen/Countdown"  text: seconds left
//   "AdOverlay/FullScreen/Progress/Fill"  progress bar fill
//   "AdOverlay/Banner<id>"            a banner (id = PrimaryBanner::id()); tap opens it
//   "AdOverlay/Landing/Close"         the page a tapped banner opened
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ads/ad_types.h"
#include "platform/core/handle.h"
#include "platform/ui/rect_transform.h"

namespace tr {

class AdPlatform;
class GameObject;

class AdOverlay {
 public:
  enum class Kind { None, Interstitial, Video };
  // What a full-screen show reports back to its network (main loop).
  struct FullScreenShow {
    Kind kind = Kind::Interstitial;
    std::string network;       // "primary" / "secondary": label and colours
    std::string title;         // e.g. the ad unit or placement id
    bool test = true;          // the "Test ad" look
    bool skippable = true;     // videos
    double videoSeconds = 15;
    double closeDelaySeconds = 2;
    double skipAfterSeconds = 5;
    std::function<void()> onVideoCompleted;  // video ran to its end
    std::function<void(bool completed)> onClosed;  // closed (completed: the video ran to its end)
  };

  explicit AdOverlay(AdPlatform& platform);
  ~AdOverlay();

  static constexpr const char* kRootName = "AdOverlay";
  static constexpr int kSortingOrder = 32000;

  // Shows a full-screen ad; false if one is already up.
  bool showFullScreen(FullScreenShow show);
  bool fullScreenShowing() const { return full_.active; }
  Kind fullScreenKind() const { return full_.active ? full_.show.kind : Kind::None; }
  // Seconds the current full-screen ad has stood (engine real clock).
  double fullScreenElapsed() const;
  bool closeAvailable() const;
  bool skipAvailable() const;
  // What the close / skip controls do (they call these).
  void pressClose();
  void pressSkip();
  // Ends the full-screen ad at once (its ad object was destroyed).
  void dismissFullScreen(bool completed);

  // The page a tapped banner opens.
  void openLanding(uint64_t bannerId, std::function<void()> onClosed);
  bool landingShowing() const { return landing_.active; }

  // What each banner asked to be shown covers (loaded or still loading:
  // it appears where it is placed), laid out for the screen now, in the
  // units of a canvas 720 units tall; `what` names it ("the 320x50 banner
  // at the top"). The game's panels must keep these areas clear.
  struct BannerArea {
    std::string what;
    UiRect rect;
  };
  std::vector<BannerArea> bannerAreas();

  // Once per frame (AdPlatform::beginFrame): lays banners out, runs the
  // countdowns, the headless auto-close.
  void update();

  GameObject* root() const;

 private:
  struct Full {
    bool active = false;
    FullScreenShow show;
    double startedAt = 0;
    bool videoDone = false;
  };
  struct Landing {
    bool active = false;
    uint64_t bannerId = 0;
    std::function<void()> onClosed;
    double openedAt = 0;
  };
  GameObject* ensureRoot();
  void buildFullScreen();
  void layoutBanners();
  void closeLanding();

  AdPlatform& platform_;
  ObjectRef root_;
  Full full_;
  Landing landing_;
};

}  // namespace tr
