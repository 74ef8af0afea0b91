// Physics ids over the engine's slot table: an id packs a slot index (low 20
// bits) and the slot's generation (high 12 bits, never 0, so no id is 0). A
// slot whose generation would wrap is retired instead of reused, so an old id
// can never come back to life as somebody else's.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/slot_table.h"

namespace tr {

template <class T>
class SlotMap {
 public:
  static constexpr uint32_t kIndexBits = 20;
  static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
  static constexpr uint32_t kMaxGeneration = (1u << (32 - kIndexBits)) - 1;

  // Returns 0 when every slot is in use or retired.
  uint32_t insert(T value) {
    SlotKey k;
    return table_.insert(std::move(value), &k) ? pack(k) : 0;
  }

  T* get(uint32_t id) { return id ? table_.get(unpack(id)) : nullptr; }
  const T* get(uint32_t id) const { return id ? table_.get(unpack(id)) : nullptr; }
  bool contains(uint32_t id) const { return get(id) != nullptr; }
  bool erase(uint32_t id) { return id && table_.erase(unpack(id)); }
  size_t size() const { return table_.size(); }

  // Visits live entries in slot order (deterministic): f(id, T&).
  template <class F>
  void forEach(F&& f) {
    table_.forEach([&](SlotKey k, T& v) { f(pack(k), v); });
  }

  // Ids of all live entries in slot order; safe to erase while walking this copy.
  std::vector<uint32_t> ids() const {
    std::vector<uint32_t> out;
    for (SlotKey k : table_.keys()) out.push_back(pack(k));
    return out;
  }

 private:
  static uint32_t pack(SlotKey k) { return (k.gen << kIndexBits) | k.index; }
  static SlotKey unpack(uint32_t id) { return SlotKey{id & kIndexMask, id >> kIndexBits}; }

  SlotTable<T, kMaxGeneration, kIndexMask + 1> table_;
};

}  // namespace tr
