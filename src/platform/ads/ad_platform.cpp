/*
 * Owns the two ad networks, the queue and the overlay, and drives them once per frame from
 * beginFrame. Queued work runs first, then each network, and the overlay last, so it is laid out
 * from what they did in the same frame. All of them take time from one pausable clock. The press
 * functions go through the UI by object path, as a tap would.
 */
#include "platform/ads/ad_platform.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"

namespace tr {

AdPlatform::AdPlatform(Engine& engine, AdPlatformOptions options) : engine_(engine), options_(std::move(options)) {
  overlay_ = std::make_unique<AdOverlay>(*this);
  primary_ = std::make_unique<PrimaryAdNetwork>(*this);
  secondary_ = std::make_unique<SecondaryAdNetwork>(*this);
}

AdPlatform::~AdPlatform() {
  // Worker threads first: they post into the queue.
  primary_.reset();
  secondary_.reset();
  overlay_.reset();
}

AdPlatform* AdPlatform::current() {
  Engine* e = Engine::current();
  return e ? of(*e) : nullptr;
}

AdPlatform* AdPlatform::of(Engine& engine) { return engine.system<AdPlatform>(); }

// While paused, the start of the pause stands in for the real time, which freezes the result. A
// pause from 10 to 25 reads 10 throughout and still 10 on resuming, as pausedFor_ is then 15.
double AdPlatform::now() const {
  const double real = pausedAt_ >= 0 ? pausedAt_ : engine_.time().realTime();
  return real - pausedFor_;
}

void AdPlatform::setPaused(bool paused) {
  // A repeated pause must not move pausedAt_ forward, or the clock would jump.
  if (paused == this->paused()) return;
  const double real = engine_.time().realTime();
  if (paused) {
    pausedAt_ = real;
  } else {
    pausedFor_ += real - pausedAt_;
    pausedAt_ = -1;
  }
}

bool AdPlatform::fullScreenAdShowing() const { return overlay_->fullScreenShowing(); }

std::string AdPlatform::pressClose() {
  return UiSystem::pressPath(std::string(AdOverlay::kRootName) + "/FullScreen/Close");
}

std::string AdPlatform::pressSkip() {
  return UiSystem::pressPath(std::string(AdOverlay::kRootName) + "/FullScreen/Skip");
}

void AdPlatform::beginFrame() {
  queue_.runPending();
  primary_->beginFrame();
  secondary_->beginFrame();
  overlay_->update();
  // While an ad covers the screen the game hears no keys (its backdrop
  // already catches every tap).
  if (overlay_->fullScreenShowing() || overlay_->landingShowing())
    for (int k = 0; k < int(Key::Count); ++k) Input::setKey(Key(k), false);
}

AdPlatform& installAdPlatform(Engine& engine, AdPlatformOptions options) {
  // An existing platform keeps its own options; those passed here are ignored.
  if (AdPlatform* p = AdPlatform::of(engine)) return *p;
  auto p = std::make_unique<AdPlatform>(engine, std::move(options));
  // Taken before the move, which leaves p null.
  AdPlatform& ref = *p;
  engine.addSystem(std::move(p));
  return ref;
}

}  // namespace tr
