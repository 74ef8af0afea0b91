/*
 * Runs the second simulated network around placements: named slots, each with a fill result, a due
 * time and a showing flag. initialize() only notes when start-up is due; beginFrame() completes
 * it, announces placements that have become ready and retries unfilled ones. A show goes through
 * showContent() to the overlay, and finishShow() later starts the placement's next load and
 * reports the result. Show results reach listeners through the main-thread queue, and that queued
 * work checks alive_ first because it may outlast the network.
 */
#include "platform/ads/secondary_network.h"

#include <algorithm>
#include <cctype>

#include "platform/ads/ad_platform.h"
#include "platform/core/component.h"
#include "platform/core/log.h"

namespace tr {
namespace {
constexpr const char* kLog = "SecondaryAdNetwork";

bool allDigits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}
}  // namespace

// ---- placement content ----

bool PlacementContent::isShowableAd() const {
  // net_ may be used only while alive_ holds: the network's destructor ends it, and from then on
  // this reads false.
  if (alive_.expired() || !net_) return false;
  return net_->isReady(placementId_);
}

void PlacementContent::show(std::function<void(SecondaryShowResult)> onFinish) {
  if (alive_.expired() || !net_) return;
  net_->showContent(placementId_, std::move(onFinish));
}

// ---- network ----

SecondaryAdNetwork::SecondaryAdNetwork(AdPlatform& platform) : platform_(platform) {}
SecondaryAdNetwork::~SecondaryAdNetwork() { alive_.reset(); }

void SecondaryAdNetwork::initialize(const std::string& gameId, bool testMode) {
  ++initCalls_;
  if (gameId.empty()) {
    Log::warning(kLog, "initialise: the game id is empty");
    notify([](SecondaryListener& l) { l.onNetworkError(SecondaryError::InvalidArgument, "the game id is empty"); });
    return;
  }
  testMode_ = testMode;
  // A repeated call with the same id updates the test mode but does not restart; a new id starts
  // over and forgets the placements.
  if (gameId == gameId_ && (initialized_ || initPending_)) return;
  if (!allDigits(gameId)) Log::warning(kLog, "'" + gameId + "' is not a game id of this network (all digits)");
  gameId_ = gameId;
  initialized_ = false;
  placements_.clear();
  const AdNetworkSim& sim = platform_.sim().secondary;
  if (!sim.initCompletes) {
    initPending_ = false;
    Log::debug(kLog, "initialisation started; the ad simulation never completes it");
    return;
  }
  initPending_ = true;
  initDueAt_ = platform_.now() + sim.initDelaySeconds;
}

// Finds or creates the entry; creating draws one fill attempt. The due time counts from start-up,
// not from now: with start-up due at 2 s and a latency of 1 s, a placement first asked for at 10 s
// is due at 3 s, so it can be ready at once.
SecondaryAdNetwork::Placement& SecondaryAdNetwork::placement(const std::string& id) {
  auto it = placements_.find(id);
  if (it != placements_.end()) return it->second;
  Placement& p = placements_[id];
  // A placement first asked for after start-up loaded with the others.
  p.filled = platform_.sim().secondary.fill.fills(id, fillAttempts_++);
  p.dueAt = initDueAt_ + platform_.sim().secondary.loadLatencySeconds;
  return p;
}

void SecondaryAdNetwork::startLoad(const std::string& id) {
  Placement& p = placement(id);
  p.filled = platform_.sim().secondary.fill.fills(id, fillAttempts_++);
  p.dueAt = platform_.now() + platform_.sim().secondary.loadLatencySeconds;
  p.notified = false;
}

// Asking registers the placement, which is why const is cast away, and beginFrame() announces only
// registered ones. initialized_ is tested first so that placement() finds a valid initDueAt_.
bool SecondaryAdNetwork::isReady(const std::string& placementId) const {
  if (!initialized_ || placementId.empty()) return false;
  auto* self = const_cast<SecondaryAdNetwork*>(this);
  const Placement& p = self->placement(placementId);
  return p.filled && !p.showing && platform_.now() + 1e-9 >= p.dueAt;
}

void SecondaryAdNetwork::markRewarded(const std::string& placementId) {
  if (!placementId.empty()) rewarded_.insert(placementId);
}

bool SecondaryAdNetwork::isRewarded(const std::string& placementId) const { return rewarded_.count(placementId) > 0; }

bool SecondaryAdNetwork::isShowing() const { return !showingPlacement_.empty(); }

void SecondaryAdNetwork::show(const std::string& placementId) { showContent(placementId, nullptr); }

void SecondaryAdNetwork::showContent(const std::string& id, std::function<void(SecondaryShowResult)> onFinish) {
  // Failures are reported from the queue, not inside the call: the error notice, then a Failed
  // finish, then onFinish. The action captures copies because the caller's arguments are gone by
  // then.
  auto failLater = [&](SecondaryError e, std::string why) {
    std::weak_ptr<int> alive = alive_;
    platform_.mainThread().post([this, alive, id, e, why, onFinish]() {
      if (alive.expired()) return;
      notify([&](SecondaryListener& l) { l.onNetworkError(e, why); });
      notify([&](SecondaryListener& l) { l.onPlacementFinish(id, SecondaryShowResult::Failed); });
      if (onFinish) onFinish(SecondaryShowResult::Failed);
    });
  };
  if (!initialized_) return failLater(SecondaryError::NotInitialized, "show " + id + ": the network is not initialised");
  if (!isReady(id)) return failLater(SecondaryError::ShowError, "show " + id + ": the placement is not ready");
  // isShowing() stays true from the overlay's close until finishShow() runs, which keeps a second
  // show from overwriting showingFinish_.
  if (platform_.overlay().fullScreenShowing() || isShowing())
    return failLater(SecondaryError::ShowError, "show " + id + ": another ad is on screen");
  const AdNetworkSim& sim = platform_.sim().secondary;
  // Here true means the show fails. That uses up the ad, so a new load starts, while the refusals
  // above leave the placement's ad in place.
  if (sim.showFails.fills(id, sim.showFails.kind == AdFillRule::Kind::Rate ? fillAttempts_++ : 0)) {
    startLoad(id);
    return failLater(SecondaryError::ShowError, "show " + id + ": the ad simulation fails this show");
  }

  AdOverlay::FullScreenShow s;
  s.kind = AdOverlay::Kind::Video;
  s.network = "secondary";
  s.title = id;
  s.test = testMode_;
  // An interstitial video offers its skip after skipAfter; a rewarded
  // placement's video runs to its end (unless a test asks for a skip).
  s.skippable = !isRewarded(id) || sim.rewardedSkippable;
  s.videoSeconds = sim.videoSeconds;
  s.skipAfterSeconds = sim.skipAfterSeconds;
  s.closeDelaySeconds = 0;
  std::weak_ptr<int> alive = alive_;
  // Both closures test alive_, since the network may go between the close and the queued action.
  s.onClosed = [this, alive, id](bool completed) {
    if (alive.expired()) return;
    SecondaryShowResult r = completed ? SecondaryShowResult::Finished : SecondaryShowResult::Skipped;
    platform_.mainThread().post([this, alive, id, r]() {
      if (!alive.expired()) finishShow(id, r);
    });
  };
  if (!platform_.overlay().showFullScreen(std::move(s)))
    return failLater(SecondaryError::ShowError, "show " + id + ": another ad is on screen");
  placement(id).showing = true;
  showingPlacement_ = id;
  showingFinish_ = std::move(onFinish);
  platform_.mainThread().post([this, alive, id]() {
    if (!alive.expired()) notify([&](SecondaryListener& l) { l.onPlacementStart(id); });
  });
}

void SecondaryAdNetwork::finishShow(const std::string& id, SecondaryShowResult result) {
  // Taken out first, and the showing state is cleared before anyone is told, so a listener can
  // start another show without its callback being lost or overwritten.
  auto finish = std::move(showingFinish_);
  showingFinish_ = nullptr;
  if (showingPlacement_ == id) showingPlacement_.clear();
  placement(id).showing = false;
  startLoad(id);  // the next ad of this placement
  notify([&](SecondaryListener& l) { l.onPlacementFinish(id, result); });
  if (finish) finish(result);
}

void SecondaryAdNetwork::addListener(SecondaryListener* listener) {
  if (!listener) return;
  for (auto& e : listeners_)
    if (e.listener == listener && !e.removed) return;
  HandleId owner;
  // A component is tracked by id, so liveListeners() drops it once it is destroyed. Another kind
  // of listener has no owner and must be removed before it dies.
  if (auto* c = dynamic_cast<Component*>(listener)) owner = detail::componentId(c);
  listeners_.push_back({listener, owner, false});
}

void SecondaryAdNetwork::removeListener(SecondaryListener* listener) {
  for (auto& e : listeners_)
    if (e.listener == listener) e.removed = true;
}

size_t SecondaryAdNetwork::listenerCount() const {
  return const_cast<SecondaryAdNetwork*>(this)->liveListeners().size();
}

std::vector<SecondaryListener*> SecondaryAdNetwork::liveListeners() {
  std::erase_if(listeners_, [](const ListenerEntry& e) {
    return e.removed || (!e.owner.empty() && detail::lookupComponent(e.owner) == nullptr);
  });
  std::vector<SecondaryListener*> out;
  for (auto& e : listeners_) out.push_back(e.listener);
  return out;
}

void SecondaryAdNetwork::notify(std::function<void(SecondaryListener&)> call) {
  // Works on a copy, as a callback may add or remove listeners; one added during the round first
  // hears the next notice.
  for (SecondaryListener* l : liveListeners()) {
    // A listener removed (or destroyed) by an earlier one in this round is skipped.
    bool live = false;
    for (auto& e : listeners_)
      if (e.listener == l && !e.removed && (e.owner.empty() || detail::lookupComponent(e.owner))) live = true;
    if (live) call(*l);
  }
}

PlacementContent SecondaryAdNetwork::placementContent(const std::string& placementId) {
  PlacementContent c;
  c.alive_ = alive_;
  c.net_ = this;
  c.placementId_ = placementId;
  return c;
}

void SecondaryAdNetwork::setMetadata(const AdMetadata& metadata) {
  for (auto& [k, v] : metadata.entries()) metadata_.push_back({metadata.category(), k, v});
}

std::string SecondaryAdNetwork::metadataValue(const std::string& category, const std::string& key) const {
  // setMetadata() appends rather than replaces, so searching from the end finds the latest value.
  // An unknown key reads as an empty string.
  for (auto it = metadata_.rbegin(); it != metadata_.rend(); ++it)
    if (it->category == category && it->key == key) return it->value;
  return {};
}

void SecondaryAdNetwork::beginFrame() {
  double now = platform_.now();
  if (initPending_ && now + 1e-9 >= initDueAt_) {
    initPending_ = false;
    initialized_ = true;
    Log::debug(kLog, "initialised with game id " + gameId_ + (testMode_ ? " in test mode" : ""));
  }
  if (!initialized_) return;
  std::vector<std::string> ready, retry;
  // With a latency of 0.5 s, an unfilled load due at 10 s is retried from 15 s, and the new one is
  // due at 15.5 s if started then.
  double retryAfter = std::max(5.0, platform_.sim().secondary.loadLatencySeconds);
  for (auto& [id, p] : placements_) {
    if (!p.notified && p.filled && !p.showing && now + 1e-9 >= p.dueAt) {
      p.notified = true;
      ready.push_back(id);
    }
    // A placement without an ad asks again a while later.
    if (!p.filled && !p.showing && now >= p.dueAt + retryAfter) retry.push_back(id);
  }
  // Done after the loop because a listener may call show() or initialize(), which change
  // placements_.
  for (auto& id : retry) startLoad(id);
  for (auto& id : ready) notify([&](SecondaryListener& l) { l.onPlacementReady(id); });
}

}  // namespace tr
