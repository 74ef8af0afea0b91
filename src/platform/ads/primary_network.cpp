/*
 * Simulates an ad network whose loads and shows report back later through signals. An ad's load()
 * records a PendingLoad with its outcome already decided, and beginFrame() hands that outcome to
 * the ad once the latency has passed. A full-screen show goes from show() through present() to the
 * overlay, whose callbacks become events posted to the main-thread queue. The network's tables own
 * the ads, so posted work and pending loads hold weak pointers. Initialisation runs apart from
 * this on worker threads, which the destructor joins.
 */
#include "platform/ads/primary_network.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <thread>

#include "platform/ads/ad_platform.h"
#include "platform/core/log.h"
#include "platform/ui/ui_screen.h"

namespace tr {
namespace {

constexpr const char* kLog = "PrimaryAdNetwork";
enum Kind { kBanner = 0, kInterstitial = 1, kRewarded = 2 };

bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }

// Posts `fn(ad)` to the main loop, skipping it if the ad is gone by then.
template <class T, class F>
void postTo(AdPlatform& p, const std::shared_ptr<T>& ad, F fn) {
  // A weak pointer keeps the queue from prolonging the ad's life. Only that life is checked, not
  // destroyed(), so a destroyed ad still held by its table does get the event.
  std::weak_ptr<T> w = ad;
  p.mainThread().post([w, fn = std::move(fn)]() {
    if (auto s = w.lock()) fn(*s);
  });
}

template <class T>
std::shared_ptr<T> findShared(const std::vector<std::shared_ptr<T>>& v, const T* p) {
  for (auto& s : v)
    if (s.get() == p) return s;
  return nullptr;
}

}  // namespace

// Worker threads of initialize(); joined when the network goes.
struct PrimaryAdNetwork::InitState {
  std::atomic<bool> cancel{false};
  std::atomic<bool> initialized{false};
  std::mutex mu;
  std::vector<std::thread> threads;
  // The flag has to be set before the joins: a worker still waiting sees it within about 2 ms and
  // leaves without calling back, while a callback already running is waited for.
  ~InitState() {
    cancel = true;
    for (auto& t : threads)
      if (t.joinable()) t.join();
  }
};

// ---- banner ----

PrimaryBanner::PrimaryBanner(PrimaryAdNetwork& net, uint64_t id, std::string adUnitId, BannerSize size,
                             BannerAnchor anchor)
    : net_(net), id_(id), adUnitId_(std::move(adUnitId)), size_(size), anchor_(anchor) {}

void PrimaryBanner::load(const AdLoadRequest& request) {
  if (destroyed_) return;
  net_.recordLoad(adUnitId_, request);
  loading_ = true;
  // The new serial makes a load still pending for this banner stale, so two calls before the first
  // is due raise only the second one's event.
  net_.startLoad(*this, adUnitId_, ++loadSerial_, kBanner);
}
void PrimaryBanner::show() {
  if (!destroyed_) shown_ = true;
}
void PrimaryBanner::hide() { shown_ = false; }
void PrimaryBanner::destroy() {
  destroyed_ = true;
  shown_ = false;
  loaded_ = false;
}
void PrimaryBanner::setPosition(BannerAnchor a) {
  if (!destroyed_) anchor_ = a;
}
float PrimaryBanner::heightInPixels() const { return float(size_.height) * net_.pixelsPerDp(); }
float PrimaryBanner::widthInPixels() const { return float(size_.width) * net_.pixelsPerDp(); }
bool PrimaryBanner::isTest() const { return net_.unitIsTest(adUnitId_); }

// A failure leaves loaded_ alone, so a banner whose refresh fails stays visible. The flags are set
// before the event, so a listener sees the new state.
void PrimaryBanner::completeLoad(bool filled, const std::string& why, AdError::Code code) {
  loading_ = false;
  if (filled) {
    loaded_ = true;
    onLoaded.raise();
  } else {
    onFailedToLoad.raise(AdError{code, why});
  }
}

// ---- full-screen ads ----

PrimaryFullScreenAd::PrimaryFullScreenAd(PrimaryAdNetwork& net, uint64_t id, std::string adUnitId, int kind,
                                         const char* what)
    : net_(net), id_(id), adUnitId_(std::move(adUnitId)), kind_(kind), what_(what) {}

void PrimaryFullScreenAd::load(const AdLoadRequest& request) {
  if (destroyed_ || showing_) return;
  net_.recordLoad(adUnitId_, request);
  loading_ = true;
  net_.startLoad(*this, adUnitId_, ++loadSerial_, kind_);
}

bool PrimaryFullScreenAd::isTest() const { return net_.unitIsTest(adUnitId_); }

void PrimaryFullScreenAd::completeLoad(bool filled, const std::string& why, AdError::Code code) {
  loading_ = false;
  if (filled) {
    loaded_ = true;
    onLoaded.raise();
  } else {
    onFailedToLoad.raise(AdError{code, why});
  }
}

// Finds the owning pointer in the table that kind_ selects, since the callbacks need one to take a
// weak pointer from. kind_ must match the object's real class or the cast is invalid.
std::shared_ptr<PrimaryFullScreenAd> PrimaryFullScreenAd::shared() const {
  if (kind_ == kInterstitial) return findShared(net_.interstitials_, static_cast<const PrimaryInterstitial*>(this));
  return findShared(net_.rewarded_, static_cast<const PrimaryRewarded*>(this));
}

void PrimaryFullScreenAd::present(const std::shared_ptr<PrimaryFullScreenAd>& self, AdOverlay::FullScreenShow s) {
  AdPlatform& p = net_.platform();
  auto fail = [&](AdError::Code code, std::string why) {
    postTo(p, self, [code, why](PrimaryFullScreenAd& a) { a.onFailedToShow.raise(AdError{code, why}); });
  };
  // The first two checks leave loaded_ as it was, so an ad refused because another is on screen
  // can be shown later. The failures after them have used the load up, and load() is needed again.
  if (!loaded_) return fail(AdError::Code::NotReady, std::string("the ") + what_ + " " + adUnitId_ + " is not loaded");
  if (p.overlay().fullScreenShowing()) return fail(AdError::Code::ShowFailed, "another ad is on screen");
  loaded_ = false;  // one show per load
  // A fill rule read the other way round: when it says yes, the show fails. Only a Rate rule draws
  // a number from the counter that loads also use, so other kinds do not shift later fills.
  const AdFillRule& sf = p.sim().primary.showFails;
  if (sf.fills(adUnitId_, sf.kind == AdFillRule::Kind::Rate ? net_.fillAttempts_++ : 0))
    return fail(AdError::Code::ShowFailed, "the simulation fails shows of " + adUnitId_);

  s.network = "primary";
  s.title = adUnitId_;
  s.test = isTest();
  std::weak_ptr<PrimaryFullScreenAd> w = self;
  s.onClosed = [&p, w](bool) {
    if (auto a = w.lock()) {
      // showing_ falls at once while the event waits for the queue, so load() is accepted again by
      // the time a closed listener runs.
      a->showing_ = false;
      postTo(p, a, [](PrimaryFullScreenAd& ad) { ad.onClosed.raise(); });
    }
  };
  if (!p.overlay().showFullScreen(std::move(s))) return fail(AdError::Code::ShowFailed, "another ad is on screen");
  showing_ = true;
  postTo(p, self, [](PrimaryFullScreenAd& a) { a.onOpening.raise(); });
}

void PrimaryFullScreenAd::destroy() {
  if (destroyed_) return;
  bool wasShowing = showing_;
  destroyed_ = true;
  loaded_ = false;
  // Dismissing without this test could close some other ad's show. showing_ is left for the
  // overlay's onClosed callback to clear, which also posts the closed event.
  if (wasShowing) net_.platform().overlay().dismissFullScreen(false);
}

PrimaryInterstitial::PrimaryInterstitial(PrimaryAdNetwork& net, uint64_t id, std::string adUnitId)
    : PrimaryFullScreenAd(net, id, std::move(adUnitId), kInterstitial, "interstitial") {}

void PrimaryInterstitial::show() {
  if (destroyed_) return;
  auto self = shared();
  if (!self) return;
  AdOverlay::FullScreenShow s;
  s.kind = AdOverlay::Kind::Interstitial;
  s.closeDelaySeconds = net_.platform().sim().primary.closeDelaySeconds;
  present(self, std::move(s));
}

PrimaryRewarded::PrimaryRewarded(PrimaryAdNetwork& net, uint64_t id, std::string adUnitId)
    : PrimaryFullScreenAd(net, id, std::move(adUnitId), kRewarded, "rewarded ad") {}

void PrimaryRewarded::show() {
  if (destroyed_) return;
  auto self = shared();
  if (!self) return;
  AdPlatform& p = net_.platform();
  AdOverlay::FullScreenShow s;
  s.kind = AdOverlay::Kind::Video;
  // A reward is earned by watching to the end: no skip (unless a test asks).
  s.skippable = p.sim().primary.rewardedSkippable;
  s.videoSeconds = p.sim().primary.videoSeconds;
  s.skipAfterSeconds = p.sim().primary.skipAfterSeconds;
  s.closeDelaySeconds = 0;
  std::weak_ptr<PrimaryFullScreenAd> w = self;
  // Posted when the video ends, ahead of the close, and the queue keeps its order, so the reward
  // is raised before closed. AdReward{} carries the default amount, 1 of type coins.
  s.onVideoCompleted = [&p, w]() {
    if (auto a = w.lock())
      postTo(p, a, [](PrimaryFullScreenAd& ad) {
        static_cast<PrimaryRewarded&>(ad).onUserEarnedReward.raise(AdReward{});
      });
  };
  present(self, std::move(s));
}

// ---- network ----

PrimaryAdNetwork::PrimaryAdNetwork(AdPlatform& platform)
    : platform_(platform), init_(std::make_shared<InitState>()) {}

// Drops the only lasting reference, so the workers are joined here, while the members a callback
// may use still exist.
PrimaryAdNetwork::~PrimaryAdNetwork() { init_.reset(); }

void PrimaryAdNetwork::initialize(std::function<void(const PrimaryInitStatus&)> onComplete) {
  ++initCalls_;
  const AdNetworkSim& sim = platform_.sim().primary;
  if (!sim.initCompletes) {
    Log::debug(kLog, "initialisation started; the ad simulation never completes it");
    return;
  }
  double delay = sim.initDelaySeconds;
  std::shared_ptr<InitState> st = init_;
  std::lock_guard<std::mutex> l(st->mu);
  // Workers get a plain pointer: one holding the shared_ptr could end up as the last owner and try
  // to join itself. The joins in ~InitState keep the pointer valid for as long as a worker runs.
  InitState* raw = st.get();
  st->threads.emplace_back([raw, delay, cb = std::move(onComplete)]() {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(delay);
    while (std::chrono::steady_clock::now() < until) {
      if (raw->cancel) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (raw->cancel) return;
    // Set before the callback so that isInitialized() is already true inside it.
    raw->initialized = true;
    PrimaryInitStatus status;
    char buf[96];
    std::snprintf(buf, sizeof buf, "simulated network ready after %.2f s", delay);
    status.description = buf;
    if (cb) cb(status);
  });
}

bool PrimaryAdNetwork::isInitialized() const { return init_ && init_->initialized; }

void PrimaryAdNetwork::runOnMainThread(std::function<void()> action) { platform_.mainThread().post(std::move(action)); }

bool PrimaryAdNetwork::unitIsTest(const std::string& adUnitId) const {
  return startsWith(adUnitId, "tra-test:") || testDevicesConfigured();
}

AdRef<PrimaryBanner> PrimaryAdNetwork::createBanner(const std::string& adUnitId, BannerSize size, BannerAnchor anchor) {
  auto b = std::make_shared<PrimaryBanner>(*this, nextId_++, adUnitId, size, anchor);
  // The table's reference keeps the banner until the beginFrame() after destroy(), whatever
  // becomes of the handles. Ids come from one counter, so they are unique across the three ad
  // kinds.
  banners_.push_back(b);
  return AdRef<PrimaryBanner>(b);
}

AdRef<PrimaryInterstitial> PrimaryAdNetwork::createInterstitial(const std::string& adUnitId) {
  auto a = std::make_shared<PrimaryInterstitial>(*this, nextId_++, adUnitId);
  interstitials_.push_back(a);
  return AdRef<PrimaryInterstitial>(a);
}

AdRef<PrimaryRewarded> PrimaryAdNetwork::createRewarded(const std::string& adUnitId) {
  auto a = std::make_shared<PrimaryRewarded>(*this, nextId_++, adUnitId);
  rewarded_.push_back(a);
  return AdRef<PrimaryRewarded>(a);
}

// Counts 360 dp across the short side: 1920 x 1080 gives 3, so a banner 50 dp high takes 150
// pixels. The floor of 1 also keeps screenWidthDp() and screenHeightDp() from dividing by zero.
float PrimaryAdNetwork::pixelsPerDp() const {
  Vec2 s = UiScreen::size();
  float shortSide = std::min(s.x, s.y);
  return std::max(1.f, shortSide / 360.f);
}
float PrimaryAdNetwork::screenWidthDp() const { return UiScreen::size().x / pixelsPerDp(); }
float PrimaryAdNetwork::screenHeightDp() const { return UiScreen::size().y / pixelsPerDp(); }

// A 1920 x 1080 screen is 640 x 360 dp: 50/320 of the width is 100, clamped to 90, then cut to 54
// by the 15% cap. Upright it is 360 dp wide, so 56.25 rounds to 56 and the cap of 96 has no
// effect. The floor of 50 is applied last and wins over a smaller cap.
BannerSize PrimaryAdNetwork::anchoredAdaptiveSize(int widthDp) const {
  int w = widthDp > 0 ? widthDp : int(std::floor(screenWidthDp()));
  int h = std::clamp(int(std::lround(w * 50.0 / 320.0)), 50, 90);
  int cap = int(std::floor(screenHeightDp() * 0.15f));
  h = std::max(50, std::min(h, cap));
  return BannerSize{w, h, true};
}

std::vector<AdRef<PrimaryBanner>> PrimaryAdNetwork::banners() const {
  std::vector<AdRef<PrimaryBanner>> out;
  for (auto& b : banners_)
    if (!b->destroyed()) out.emplace_back(b);
  return out;
}
std::vector<AdRef<PrimaryInterstitial>> PrimaryAdNetwork::interstitials() const {
  std::vector<AdRef<PrimaryInterstitial>> out;
  for (auto& b : interstitials_)
    if (!b->destroyed()) out.emplace_back(b);
  return out;
}
std::vector<AdRef<PrimaryRewarded>> PrimaryAdNetwork::rewardedAds() const {
  std::vector<AdRef<PrimaryRewarded>> out;
  for (auto& b : rewarded_)
    if (!b->destroyed()) out.emplace_back(b);
  return out;
}

void PrimaryAdNetwork::startLoad(AdObject& ad, const std::string& adUnitId, uint64_t serial, int kind) {
  ++loadsStarted_;
  const AdNetworkSim& sim = platform_.sim().primary;
  std::weak_ptr<AdObject> w;
  if (kind == kBanner) w = findShared(banners_, static_cast<PrimaryBanner*>(&ad));
  else if (kind == kInterstitial) w = findShared(interstitials_, static_cast<PrimaryInterstitial*>(&ad));
  else w = findShared(rewarded_, static_cast<PrimaryRewarded*>(&ad));
  PendingLoad pl{w, kind, serial, platform_.now() + sim.loadLatencySeconds, false, {}};
  if (adUnitId.empty()) {
    pl.why = "empty ad unit id";
    pl.code = AdError::Code::InvalidRequest;
  } else {
    if (!startsWith(adUnitId, "tra-unit:") && !startsWith(adUnitId, "tra-test:"))
      Log::warning(kLog, "'" + adUnitId + "' is not an ad unit id of this network (tra-unit:... or tra-test:...)");
    pl.filled = sim.fill.fills(adUnitId, fillAttempts_++);
    if (!pl.filled) pl.why = "no ad to show for " + adUnitId;
  }
  loads_.push_back(std::move(pl));
}

void PrimaryAdNetwork::beginFrame() {
  double now = platform_.now();
  // Completing a load raises events whose listeners may start new loads:
  // take the due ones out first.
  std::vector<PendingLoad> due;
  for (auto it = loads_.begin(); it != loads_.end();) {
    if (it->dueAt <= now + 1e-9) {
      due.push_back(std::move(*it));
      it = loads_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& d : due) {
    auto ad = d.ad.lock();
    if (!ad || ad->destroyed()) continue;
    auto complete = [&](auto* a) {
      if (a->loadSerial() != d.serial) return;  // a later load replaced this one
      Log::debug(kLog, d.filled ? a->adUnitId() + " loaded" : a->adUnitId() + " failed to load: " + d.why);
      a->completeLoad(d.filled, d.why, d.code);
    };
    if (d.kind == kBanner) complete(static_cast<PrimaryBanner*>(ad.get()));
    else if (d.kind == kInterstitial) complete(static_cast<PrimaryInterstitial*>(ad.get()));
    else complete(static_cast<PrimaryRewarded*>(ad.get()));
  }
  // Destroyed ads leave the tables once nothing refers to them.
  std::erase_if(banners_, [](auto& b) { return b->destroyed(); });
  // A full-screen ad destroyed on screen stays until its close has been reported; onClosed holds
  // only a weak pointer and would otherwise find nothing to notify.
  std::erase_if(interstitials_, [](auto& b) { return b->destroyed() && !b->isShowing(); });
  std::erase_if(rewarded_, [](auto& b) { return b->destroyed() && !b->isShowing(); });
}

}  // namespace tr
