// The ad platform: an engine backend that owns both simulated ad networks,
// their main-thread queue, the ad simulation settings and the overlay that
// draws ads over the game. One per Engine, installed by the app (or by a
// test) with installAdPlatform(); reached from a component with
//
//   AdPlatform* ads = AdPlatform::current();     // Engine::current()->system<AdPlatform>()
//   ads->primary().createInterstitial(id) ...
//   ads->secondary().isReady(placement) ...
//
// Each frame, at the start (before the components' start and update), it
// runs the main-thread queue, then raises the networks' due events, then
// lays out and advances the overlay. Headless runs finish videos and close
// full-screen ads after their durations by themselves unless holdAds(true);
// window runs wait for the player.
#pragma once
#include <memory>
#include <string>

#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_sim_config.h"
#include "platform/ads/main_thread_queue.h"
#include "platform/ads/primary_network.h"
#include "platform/ads/secondary_network.h"
#include "platform/core/engine_system.h"

namespace tr {

class Engine;

struct AdPlatformOptions {
  AdSimConfig sim = AdSimConfig::builtInDefault();
  // Headless: ads end and close by themselves (unless held). Window: the
  // player closes them.
  bool autoClose = true;
};

class AdPlatform : public EngineSystem {
 public:
  AdPlatform(Engine& engine, AdPlatformOptions options = {});
  ~AdPlatform() override;
  const char* name() const override { return "ads"; }

  // The platform of the current engine, or null when none was installed.
  static AdPlatform* current();
  static AdPlatform* of(Engine& engine);

  PrimaryAdNetwork& primary() { return *primary_; }
  SecondaryAdNetwork& secondary() { return *secondary_; }
  MainThreadQueue& mainThread() { return queue_; }
  AdOverlay& overlay() { return *overlay_; }
  Engine& engine() { return engine_; }

  const AdSimConfig& sim() const { return options_.sim; }
  void setSim(const AdSimConfig& sim) { options_.sim = sim; }
  bool autoClose() const { return options_.autoClose; }
  void setAutoClose(bool on) { options_.autoClose = on; }

  // Test hooks. While held, no ad closes by itself (the headless auto-close
  // waits; a video still plays to its end and then waits on its close
  // control); the controls work, by path or through pressClose/pressSkip.
  // Releasing lets due ads close.
  void holdAds(bool hold) { held_ = hold; }
  bool adsHeld() const { return held_; }
  // Presses the close / skip control of the full-screen ad, as a tap on it
  // would ("AdOverlay/FullScreen/Close" or ".../Skip"); empty string on
  // success, otherwise why not (e.g. "not found", "inactive").
  std::string pressClose();
  std::string pressSkip();
  // A full-screen ad (either network) stands on screen.
  bool fullScreenAdShowing() const;

  // The ad kit's clock, the networks' and the overlay's time base: the
  // engine's real clock (unscaled seconds) less the time spent paused, so
  // every ad timer (load latency, close and skip delays, a video's
  // countdown) stands still while the app is in the background.
  double now() const;
  void setPaused(bool paused);
  bool paused() const { return pausedAt_ >= 0; }

  void beginFrame() override;

 private:
  Engine& engine_;
  AdPlatformOptions options_;
  MainThreadQueue queue_;
  std::unique_ptr<AdOverlay> overlay_;
  std::unique_ptr<PrimaryAdNetwork> primary_;
  std::unique_ptr<SecondaryAdNetwork> secondary_;
  bool held_ = false;
  double pausedFor_ = 0;   // real seconds spent paused before the current pause
  double pausedAt_ = -1;   // real time the current pause began; -1 = running
};

// Adds the ad platform to an engine (once; a second call returns the first).
AdPlatform& installAdPlatform(Engine& engine, AdPlatformOptions options = {});

}  // namespace tr
