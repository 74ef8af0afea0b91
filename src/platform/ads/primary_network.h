// The primary ad network, simulated in-process: initialisation with a
// completion callback (delivered on a worker thread), its main-thread
// facility, the request configuration with test device ids, and its three
// ad kinds: banners, interstitials and rewarded ads.
//
// Threads. Every call below is made on the main thread. The only callback
// that runs elsewhere is initialize()'s completion, on a worker thread: hand
// any game work to runOnMainThread(). Every ad event (loaded, failed to
// load, opening, failed to show, closed, user earned reward) is raised on
// the main loop, at the start of a frame before the components' updates,
// never inside the call that caused it: show() raises opening in the next
// frame at the earliest.
//
// Identifiers. App ids read "tra-app:<name>", ad units "tra-unit:<name>";
// units that start with "tra-test:" are test units and always show the
// "Test ad" look. Any other non-empty id is accepted with a warning in the
// log; an empty id fails to load (InvalidRequest). Fill, latency, show
// failures and video length come from the ad simulation (AdSimConfig).
//
// Clocks. Load latency, the interstitial's close delay and the video's
// length run on the engine's real (unscaled) clock, so an ad that freezes
// the game (time scale 0) still ends. Headless runs close interstitials and
// finish and close videos by themselves after those durations, unless a
// test holds ads (AdPlatform::holdAds).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_signal.h"
#include "platform/ads/ad_types.h"

namespace tr {

class AdPlatform;
class PrimaryAdNetwork;

// Passed to the completion callback of initialize().
struct PrimaryInitStatus {
  bool ready = true;
  std::string description;  // e.g. "simulated network ready after 0.30 s"
};

// Test devices: their ads carry the "Test ad" look like test units.
struct PrimaryRequestConfig {
  std::vector<std::string> testDeviceIds;
};

// A load request: keywords and nothing else. The game's requests carry one
// keyword, the player's stored consent ("consent:true" / "consent:false",
// see ads/core/Consent.h); an empty request (AdLoadRequest{}) carries none.
class AdLoadRequest {
 public:
  class Builder {
   public:
    Builder& addKeyword(std::string k) {
      keywords_.push_back(std::move(k));
      return *this;
    }
    AdLoadRequest build() const {
      AdLoadRequest r;
      r.keywords = keywords_;
      return r;
    }

   private:
    std::vector<std::string> keywords_;
  };
  std::vector<std::string> keywords;
};

// A banner: drawn at its anchor over the game while loaded and shown.
// Created shown (as the network does); hide() to keep it out of sight.
// Tapping it opens the advertiser's page (opening), whose close raises closed.
class PrimaryBanner : public AdObject {
 public:
  PrimaryBanner(PrimaryAdNetwork& net, uint64_t id, std::string adUnitId, BannerSize size, BannerAnchor anchor);
  const std::string& adUnitId() const { return adUnitId_; }
  uint64_t id() const { return id_; }
  BannerSize size() const { return size_; }
  BannerAnchor anchor() const { return anchor_; }

  // Starts a load; loaded or failed to load follows after the latency.
  // A loaded banner that loads again refreshes its creative.
  void load(const AdLoadRequest& request = {});
  void show();
  void hide();
  // Removes it from the screen for good; handles read empty afterwards.
  void destroy();
  void setPosition(BannerAnchor anchor);
  void setPosition(int adPosition) { setPosition(bannerAnchorFromInt(adPosition)); }
  // Screen pixels of the current screen.
  float heightInPixels() const;
  float widthInPixels() const;

  bool isLoaded() const { return loaded_; }
  bool isShown() const { return shown_; }          // asked to be visible
  bool isVisible() const { return shown_ && loaded_ && !destroyed_; }  // drawn now
  bool isTest() const;

  AdSignal<> onLoaded;
  AdSignal<const AdError&> onFailedToLoad;
  AdSignal<> onOpening;
  AdSignal<> onClosed;

  // Network side.
  void completeLoad(bool filled, const std::string& why, AdError::Code code = AdError::Code::NoFill);
  uint64_t loadSerial() const { return loadSerial_; }

 private:
  friend class PrimaryAdNetwork;
  PrimaryAdNetwork& net_;
  uint64_t id_;
  std::string adUnitId_;
  BannerSize size_;
  BannerAnchor anchor_;
  bool loaded_ = false, shown_ = true, loading_ = false;
  uint64_t loadSerial_ = 0;
};

// What the interstitial and the rewarded video share: used once (after
// show() it is no longer loaded), full screen, and while it stands on screen
// the game underneath takes no input.
class PrimaryFullScreenAd : public AdObject {
 public:
  const std::string& adUnitId() const { return adUnitId_; }
  uint64_t id() const { return id_; }

  void load(const AdLoadRequest& request = {});
  bool isLoaded() const { return loaded_ && !destroyed_; }
  // Not loaded: failed to show next frame. Otherwise opening next frame,
  // closed when the player (or a headless run, or a test) closes it.
  virtual void show() = 0;
  // Also closes it if it is on screen (closed is raised).
  void destroy();
  bool isShowing() const { return showing_; }
  bool isTest() const;

  AdSignal<> onLoaded;
  AdSignal<const AdError&> onFailedToLoad;
  AdSignal<> onOpening;
  AdSignal<const AdError&> onFailedToShow;  // extra: show() while not loaded or the sim says it fails
  AdSignal<> onClosed;

  // Network side.
  void completeLoad(bool filled, const std::string& why, AdError::Code code = AdError::Code::NoFill);
  void markShowing(bool s) { showing_ = s; }
  uint64_t loadSerial() const { return loadSerial_; }

 protected:
  // `kind` is the network's own number for the kind; `what` names it in
  // failure texts ("interstitial", "rewarded ad").
  PrimaryFullScreenAd(PrimaryAdNetwork& net, uint64_t id, std::string adUnitId, int kind, const char* what);
  // The show both kinds go through: the checks (failed to show next frame),
  // then `s` on screen with closed and opening raised on the main loop.
  // `self` is this ad as its network holds it.
  void present(const std::shared_ptr<PrimaryFullScreenAd>& self, AdOverlay::FullScreenShow s);
  std::shared_ptr<PrimaryFullScreenAd> shared() const;
  friend class PrimaryAdNetwork;
  PrimaryAdNetwork& net_;
  uint64_t id_;
  std::string adUnitId_;
  int kind_;
  const char* what_;
  bool loaded_ = false, loading_ = false, showing_ = false;
  uint64_t loadSerial_ = 0;
};

// A full-screen interstitial; its close control appears after the
// simulation's close delay.
class PrimaryInterstitial : public PrimaryFullScreenAd {
 public:
  PrimaryInterstitial(PrimaryAdNetwork& net, uint64_t id, std::string adUnitId);
  void show() override;
};

// A rewarded video. It plays for the simulation's video length with a
// countdown and progress bar; skip ends it early without a reward. User
// earned reward is raised only when it has run to its end; closed follows
// when its close control is pressed.
class PrimaryRewarded : public PrimaryFullScreenAd {
 public:
  PrimaryRewarded(PrimaryAdNetwork& net, uint64_t id, std::string adUnitId);
  void show() override;

  AdSignal<const AdReward&> onUserEarnedReward;
};

class PrimaryAdNetwork {
 public:
  explicit PrimaryAdNetwork(AdPlatform& platform);
  ~PrimaryAdNetwork();
  PrimaryAdNetwork(const PrimaryAdNetwork&) = delete;
  PrimaryAdNetwork& operator=(const PrimaryAdNetwork&) = delete;

  // Starts the network. `onComplete` runs once per call ON A WORKER THREAD
  // after the simulation's init delay (never, if the simulation says
  // initialisation never completes). Loads made before completion still
  // work, as they do on the real kind of network. The callback must not
  // wait for the main thread (the engine's teardown joins the worker).
  void initialize(std::function<void(const PrimaryInitStatus&)> onComplete);
  bool isInitialized() const;
  int initializeCalls() const { return initCalls_; }

  // The main-thread facility: `action` runs on the main loop at the start of
  // the next frame, before the components' updates. Any thread.
  void runOnMainThread(std::function<void()> action);

  void setRequestConfiguration(const PrimaryRequestConfig& c) { requestConfig_ = c; }
  const PrimaryRequestConfig& requestConfiguration() const { return requestConfig_; }
  // True when ads are served in test mode (test devices configured).
  bool testDevicesConfigured() const { return !requestConfig_.testDeviceIds.empty(); }

  // New ad objects, not yet loading. The handles read empty after destroy().
  AdRef<PrimaryBanner> createBanner(const std::string& adUnitId, BannerSize size, BannerAnchor anchor);
  AdRef<PrimaryBanner> createBanner(const std::string& adUnitId, BannerSize size, int adPosition) {
    return createBanner(adUnitId, size, bannerAnchorFromInt(adPosition));
  }
  AdRef<PrimaryInterstitial> createInterstitial(const std::string& adUnitId);
  AdRef<PrimaryRewarded> createRewarded(const std::string& adUnitId);

  // The anchored adaptive banner size for a width in dp (full screen width
  // when widthDp <= 0), in the current orientation: 50 to 90 dp tall, never
  // more than 15% of the screen height.
  BannerSize anchoredAdaptiveSize(int widthDp = 0) const;
  // Screen in dp, and screen pixels per dp (the screen is 360 dp tall in
  // landscape, at least 1 px per dp).
  float screenWidthDp() const;
  float screenHeightDp() const;
  float pixelsPerDp() const;

  // For tests and the overlay: live (not destroyed) ads, oldest first.
  std::vector<AdRef<PrimaryBanner>> banners() const;
  std::vector<AdRef<PrimaryInterstitial>> interstitials() const;
  std::vector<AdRef<PrimaryRewarded>> rewardedAds() const;
  // Total loads started, by kind, for tests.
  int loadsStarted() const { return loadsStarted_; }

  // Internal (ad objects and the platform).
  AdPlatform& platform() { return platform_; }
  void startLoad(AdObject& ad, const std::string& adUnitId, uint64_t serial, int kind);
  bool unitIsTest(const std::string& adUnitId) const;
  void beginFrame();  // due loads, dropping destroyed objects

 private:
  friend class PrimaryFullScreenAd;
  struct PendingLoad {
    std::weak_ptr<AdObject> ad;
    int kind;
    uint64_t serial;
    double dueAt;
    bool filled;
    std::string why;
    AdError::Code code = AdError::Code::NoFill;
  };
  struct InitState;

  AdPlatform& platform_;
  PrimaryRequestConfig requestConfig_;
  std::vector<std::shared_ptr<PrimaryBanner>> banners_;
  std::vector<std::shared_ptr<PrimaryInterstitial>> interstitials_;
  std::vector<std::shared_ptr<PrimaryRewarded>> rewarded_;
  std::vector<PendingLoad> loads_;
  std::shared_ptr<InitState> init_;
  uint64_t nextId_ = 1;
  uint64_t fillAttempts_ = 0;
  int initCalls_ = 0;
  int loadsStarted_ = 0;
};

}  // namespace tr
