#include "platform/core/engine_local.h"

#include <atomic>

#include "platform/core/engine.h"

namespace tr {

size_t EngineLocals::nextSlot() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

void EngineLocals::clear() {
  // A destructor may still look up another state; it gets a fresh one that
  // the next pass of this loop destroys.
  while (!order_.empty()) {
    size_t slot = order_.back();
    order_.pop_back();
    std::unique_ptr<Item> dead = std::move(items_[slot]);
    dead.reset();
  }
  items_.clear();
}

namespace detail {
// State used while no engine runs; emptied when an engine starts or ends.
EngineLocals& detachedLocals() {
  static EngineLocals locals;
  return locals;
}
}  // namespace detail

EngineLocals& currentEngineLocals() {
  Engine* e = Engine::current();
  return e ? e->locals() : detail::detachedLocals();
}

}  // namespace tr
