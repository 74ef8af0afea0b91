// The one generation-checked slot table behind every handle: scene objects
// and components (World) and physics bodies and vehicles (PhysicsWorld).
//
// A slot is named by its index and the generation it had when filled; when
// the value goes the generation moves on, so the old key reads empty. A slot
// whose generation would pass `MaxGeneration` is retired instead of reused,
// so an old key can never come back to life as somebody else's.
//
// Every table also has a process-wide unique `tableId()`. Handles carry it,
// so a key made by one table (a world of an earlier engine, or the
// component table instead of the object table) never resolves in another.
#pragma once
#include <atomic>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tr {

struct SlotKey {
  uint32_t index = 0;  // 0-based slot index
  uint32_t gen = 0;    // never 0 for a filled slot
};

namespace detail {
// Table ids start at 1 and are never given twice in a process.
inline uint32_t nextSlotTableId() {
  static std::atomic<uint32_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

template <class T, uint32_t MaxGeneration = 0xFFFFFFFFu, uint32_t MaxSlots = 0xFFFFFFFFu>
class SlotTable {
 public:
  SlotTable() : tableId_(detail::nextSlotTableId()) {}
  SlotTable(const SlotTable&) = delete;
  SlotTable& operator=(const SlotTable&) = delete;

  uint32_t tableId() const { return tableId_; }

  // False when every slot is in use or retired.
  bool insert(T value, SlotKey* key) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      if (slots_.size() >= MaxSlots) return false;
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.value.emplace(std::move(value));
    ++count_;
    *key = SlotKey{index, s.generation};
    return true;
  }

  T* get(SlotKey k) {
    Slot* s = slot(k);
    return s ? &*s->value : nullptr;
  }
  const T* get(SlotKey k) const { return const_cast<SlotTable*>(this)->get(k); }
  bool contains(SlotKey k) const { return get(k) != nullptr; }

  // Moves the value out and frees the slot; empty for a stale key.
  std::optional<T> take(SlotKey k) {
    Slot* s = slot(k);
    if (!s) return std::nullopt;
    std::optional<T> out(std::move(s->value));
    release(*s, k.index);
    return out;
  }
  bool erase(SlotKey k) {
    Slot* s = slot(k);
    if (!s) return false;
    release(*s, k.index);
    return true;
  }

  size_t size() const { return count_; }
  size_t slotCount() const { return slots_.size(); }

  // Visits live entries in slot order (deterministic): f(SlotKey, T&).
  template <class F>
  void forEach(F&& f) {
    for (uint32_t i = 0; i < slots_.size(); ++i) {
      Slot& s = slots_[i];
      if (s.value) f(SlotKey{i, s.generation}, *s.value);
    }
  }

  // Keys of all live entries in slot order; safe to erase while walking this copy.
  std::vector<SlotKey> keys() const {
    std::vector<SlotKey> out;
    out.reserve(count_);
    for (uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].value) out.push_back(SlotKey{i, slots_[i].generation});
    return out;
  }

 private:
  struct Slot {
    uint32_t generation = 1;
    std::optional<T> value;
  };

  Slot* slot(SlotKey k) {
    if (k.index >= slots_.size()) return nullptr;
    Slot& s = slots_[k.index];
    if (!s.value || s.generation != k.gen) return nullptr;
    return &s;
  }
  void release(Slot& s, uint32_t index) {
    s.value.reset();
    --count_;
    if (s.generation < MaxGeneration) {
      ++s.generation;
      free_.push_back(index);
    }  // else: retired for good
  }

  uint32_t tableId_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t count_ = 0;
};

}  // namespace tr
