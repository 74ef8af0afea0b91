// Engine-local state: how a service outside core (input, audio, the render
// caches, UI fonts, a backend's bridge, ...) keeps its state in the Engine
// that runs rather than in a function static of the process.
//
//   struct InputState { ... };
//   InputState& st() { return engineLocal<InputState>(); }
//
// The first call in an engine default-constructs the T; it lives until that
// engine is destroyed (after its world, scheduler and systems, in reverse
// order of creation), so a second engine in the same process starts clean.
// Without a current engine (a plain unit test of a cache or a parser) the
// state goes to a detached set that is emptied whenever an engine starts or
// ends. Main thread only: a backend thread (audio) must be handed its own
// pointer instead.
#pragma once
#include <cstddef>
#include <memory>
#include <vector>

namespace tr {

class EngineLocals {
 public:
  EngineLocals() = default;
  ~EngineLocals() { clear(); }
  EngineLocals(const EngineLocals&) = delete;
  EngineLocals& operator=(const EngineLocals&) = delete;

  template <class T>
  T& get() {
    const size_t slot = slotOf<T>();
    if (slot < items_.size() && items_[slot]) return static_cast<Holder<T>*>(items_[slot].get())->value;
    return create<T>(slot);
  }
  template <class T>
  T* find() const {
    const size_t slot = slotOf<T>();
    return slot < items_.size() && items_[slot] ? &static_cast<Holder<T>*>(items_[slot].get())->value : nullptr;
  }
  // Destroys every state, newest first.
  void clear();

 private:
  struct Item {
    virtual ~Item() = default;
  };
  template <class T>
  struct Holder : Item {
    T value{};
  };
  // Every state type gets a number the first time it is used; the numbering
  // is fixed for the process and holds no state of any engine.
  static size_t nextSlot();
  template <class T>
  static size_t slotOf() {
    static const size_t slot = nextSlot();
    return slot;
  }
  template <class T>
  T& create(size_t slot) {
    if (slot >= items_.size()) items_.resize(slot + 1);
    auto h = std::make_unique<Holder<T>>();
    T& v = h->value;
    items_[slot] = std::move(h);
    order_.push_back(slot);
    return v;
  }

  std::vector<std::unique_ptr<Item>> items_;  // by slot
  std::vector<size_t> order_;                 // creation order
};

namespace detail {
EngineLocals& detachedLocals();
}

// The current engine's locals, or the detached set when no engine runs.
EngineLocals& currentEngineLocals();

template <class T>
T& engineLocal() {
  return currentEngineLocals().get<T>();
}

}  // namespace tr
