// Generation-checked storage behind the physics ids. An id packs a slot index
// (low 20 bits) and the slot's generation (high 12 bits, never 0, so no id is
// 0). A slot whose generation would wrap is retired instead of reused, so an
// old id can never come back to life as somebody else's.
#pragma once
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tr {

template <class T>
class SlotMap {
 public:
  static constexpr uint32_t kIndexBits = 20;
  static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;
  static constexpr uint32_t kMaxGeneration = (1u << (32 - kIndexBits)) - 1;

  // Returns 0 when every slot is in use or retired.
  uint32_t insert(T value) {
    uint32_t index;
    if (!free_.empty()) {
      index = free_.back();
      free_.pop_back();
    } else {
      if (slots_.size() > kIndexMask) return 0;
      index = static_cast<uint32_t>(slots_.size());
      slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.value.emplace(std::move(value));
    ++count_;
    return (s.generation << kIndexBits) | index;
  }

  T* get(uint32_t id) {
    Slot* s = slot(id);
    return s ? &*s->value : nullptr;
  }
  const T* get(uint32_t id) const {
    const Slot* s = const_cast<SlotMap*>(this)->slot(id);
    return s ? &*s->value : nullptr;
  }
  bool contains(uint32_t id) const { return get(id) != nullptr; }

  bool erase(uint32_t id) {
    Slot* s = slot(id);
    if (!s) return false;
    s->value.reset();
    --count_;
    if (s->generation < kMaxGeneration) {
      ++s->generation;
      free_.push_back(id & kIndexMask);
    }  // else: retired for good
    return true;
  }

  size_t size() const { return count_; }

  // Visits live entries in slot order (deterministic): f(id, T&).
  template <class F>
  void forEach(F&& f) {
    for (uint32_t i = 0; i < slots_.size(); ++i) {
      Slot& s = slots_[i];
      if (s.value) f((s.generation << kIndexBits) | i, *s.value);
    }
  }

  // Ids of all live entries in slot order; safe to erase while walking this copy.
  std::vector<uint32_t> ids() const {
    std::vector<uint32_t> out;
    out.reserve(count_);
    for (uint32_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].value) out.push_back((slots_[i].generation << kIndexBits) | i);
    return out;
  }

 private:
  struct Slot {
    uint32_t generation = 1;
    std::optional<T> value;
  };

  Slot* slot(uint32_t id) {
    if (id == 0) return nullptr;
    uint32_t index = id & kIndexMask;
    if (index >= slots_.size()) return nullptr;
    Slot& s = slots_[index];
    if (!s.value || s.generation != (id >> kIndexBits)) return nullptr;
    return &s;
  }

  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  size_t count_ = 0;
};

}  // namespace tr
