// The secondary ad network, simulated in-process: initialisation with a
// game id and a test flag, placements (ready / show), a listener interface
// (ready, error, start, finish with a show result), placement content (a
// showable ad shown with a finish callback) and metadata (category, key,
// value), which it records so tests can read what was sent.
//
// Threads. Every call is made on the main thread, and every notification
// (listener calls and finish callbacks) runs on the main loop at the start
// of a frame, before the components' updates, never inside the call that
// caused it.
//
// Identifiers. Game ids are all digits (e.g. "4000123"); other game ids are
// accepted with a warning. Placement ids are free names. Placements fill
// after initialisation as the ad simulation says (fill, latency); a shown
// placement loads again and is ready once more after the latency.
//
// A placement shows as a full-screen panel over the game: a video with a
// countdown, a progress bar and skip (after the simulation's skip delay),
// then close. Skip ends it with Skipped, a video that runs to its end with
// Finished, a show the simulation fails with Failed.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/ads/ad_types.h"
#include "platform/core/handle.h"

namespace tr {

class AdPlatform;
class SecondaryAdNetwork;

// The listener interface. Listeners that are components are dropped once
// destroyed; others must remove themselves before they go.
class SecondaryListener {
 public:
  virtual ~SecondaryListener() = default;
  // The placement has an ad ready to show.
  virtual void onPlacementReady(const std::string& placementId) {}
  // Initialisation or a show went wrong.
  virtual void onNetworkError(SecondaryError error, const std::string& message) {}
  // The placement's ad appeared on screen.
  virtual void onPlacementStart(const std::string& placementId) {}
  // The placement's ad left the screen (or could not be shown: Failed).
  virtual void onPlacementFinish(const std::string& placementId, SecondaryShowResult result) {}
};

// Metadata handed to the network: a category with key/value entries, e.g.
// category "gdpr", key "consent", value "true".
class AdMetadata {
 public:
  explicit AdMetadata(std::string category) : category_(std::move(category)) {}
  void set(const std::string& key, const std::string& value) { entries_[key] = value; }
  const std::string& category() const { return category_; }
  const std::map<std::string, std::string>& entries() const { return entries_; }

 private:
  std::string category_;
  std::map<std::string, std::string> entries_;
};

// One entry as the network received it, in arrival order.
struct MetadataRecord {
  std::string category, key, value;
  bool operator==(const MetadataRecord&) const = default;
};

// The content of a placement. A showable ad is a ready placement; show()
// plays it and calls `onFinish` (main loop) with the result, after the
// listeners' finish notice. Content read from a placement that is not ready
// is not showable, and its show() finishes Failed next frame.
class PlacementContent {
 public:
  PlacementContent() = default;
  const std::string& placementId() const { return placementId_; }
  bool isShowableAd() const;
  bool isReady() const { return isShowableAd(); }
  void show(std::function<void(SecondaryShowResult)> onFinish);

 private:
  friend class SecondaryAdNetwork;
  std::weak_ptr<int> alive_;  // the network's lifetime token
  SecondaryAdNetwork* net_ = nullptr;
  std::string placementId_;
};

class SecondaryAdNetwork {
 public:
  explicit SecondaryAdNetwork(AdPlatform& platform);
  ~SecondaryAdNetwork();
  SecondaryAdNetwork(const SecondaryAdNetwork&) = delete;
  SecondaryAdNetwork& operator=(const SecondaryAdNetwork&) = delete;

  // Starts the network; placements begin loading once the simulation's init
  // delay has passed (unless it never completes). A later call with the
  // same game id does nothing more; another game id restarts it.
  void initialize(const std::string& gameId, bool testMode);
  bool isInitialized() const { return initialized_; }
  bool isSupported() const { return true; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }
  int initializeCalls() const { return initCalls_; }

  // A placement set up as rewarded on the network's side: its videos run to
  // their end with no skip. Every other placement is an interstitial video
  // whose skip appears after the simulation's skipAfter (5 s). Survives a
  // restart of the network.
  void markRewarded(const std::string& placementId);
  bool isRewarded(const std::string& placementId) const;

  bool isReady(const std::string& placementId) const;
  // Not ready: the listeners hear error (ShowError) and finish (Failed)
  // next frame. Otherwise start next frame, finish when it leaves the screen.
  void show(const std::string& placementId);
  bool isShowing() const;

  void addListener(SecondaryListener* listener);
  void removeListener(SecondaryListener* listener);
  size_t listenerCount() const;

  PlacementContent placementContent(const std::string& placementId);

  // Records every entry (tests read metadataLog()).
  void setMetadata(const AdMetadata& metadata);
  const std::vector<MetadataRecord>& metadataLog() const { return metadata_; }
  // The last value sent for category/key, or empty.
  std::string metadataValue(const std::string& category, const std::string& key) const;

  // Internal (the platform and the overlay).
  AdPlatform& platform() { return platform_; }
  void beginFrame();
  void showContent(const std::string& placementId, std::function<void(SecondaryShowResult)> onFinish);
  void finishShow(const std::string& placementId, SecondaryShowResult result);
  std::weak_ptr<int> aliveToken() const { return alive_; }

 private:
  struct Placement {
    bool filled = false;     // the current load fills
    double dueAt = 0;        // when the current load ends
    bool notified = false;   // ready notice sent for the current load
    bool showing = false;
  };
  struct ListenerEntry {
    SecondaryListener* listener;
    HandleId owner;  // when the listener is a component
    bool removed = false;
  };
  Placement& placement(const std::string& id);
  void startLoad(const std::string& id);
  std::vector<SecondaryListener*> liveListeners();
  void notify(std::function<void(SecondaryListener&)> call);

  AdPlatform& platform_;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  std::string gameId_;
  bool testMode_ = false;
  std::set<std::string> rewarded_;
  bool initialized_ = false;
  bool initPending_ = false;
  double initDueAt_ = 0;
  int initCalls_ = 0;
  uint64_t fillAttempts_ = 0;
  std::map<std::string, Placement> placements_;
  std::vector<ListenerEntry> listeners_;
  std::vector<MetadataRecord> metadata_;
  std::string showingPlacement_;
  std::function<void(SecondaryShowResult)> showingFinish_;
};

}  // namespace tr
