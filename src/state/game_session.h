// The game's per-run state that outlives scene loads: what one scene leaves
// for the next, the ad kit's run flags and the player's control scheme. One
// per Engine (kept in its locals, engine_local.h), so a second engine in
// the same process, a test's say, starts with a fresh session; nothing of
// it is stored (the preference store holds what must survive the run).
// Main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace tr {

struct GameSession {
  // -- the level --
  // The running level was completed / failed; cleared when a level starts.
  bool levelComplete = false;
  bool levelFail = false;
  // A rival crossed the finish before the player: the race is lost, so the
  // player's own finish behind the fail panel completes nothing and coins
  // picked up after it pay nothing. Cleared when a level starts.
  bool raceLost = false;
  // Set by the level when the last level of a mode was completed: the
  // garage then opens on its mode panel (and clears it).
  bool isModePanel = false;

  // The level's NEW COLOURS paint of this run: for each car position (the
  // level's car list), the body colours in the order the level painted them
  // (empty = not repainted). A restart, or the next level, paints the car
  // the same again, as the garage's paint lasts the run.
  std::vector<std::vector<Color>> levelPaint;

  // -- the ad kit --
  // The primary network reported its initialisation complete; set once per
  // run by AdsStarter.
  bool isAdsInit = false;
  // A video was asked for through RewardedVideoManager::ShowAd and its
  // reward not yet granted.
  bool isRewarded = false;
  // The dozen-video offer's current step, mirrored in "WatchedVideos".
  int32_t watchedVideos = 0;

  // -- the control scheme (both clear = on-screen buttons) --
  bool steerByWheel = true;
  bool steerByAccelerometer = false;

  // The loaded level's paint panel: its owner (the sky switch; empty once
  // its scene is gone) and how to close it. The paint swatches close it.
  void setPaintPanel(Component& owner, std::function<void()> close);
  // Closes the level's paint panel, if a level with one is loaded.
  void closePaintPanel();

  // The running engine's session (a detached one without an engine).
  static GameSession& current();

 private:
  Ref<Component> paintPanelOwner_;
  std::function<void()> paintPanelClose_;
};

}  // namespace tr
