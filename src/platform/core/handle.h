// Handles to scene objects and components: the id of the slot table that
// made them (unique in the process), a slot index and its generation. A
// handle reads empty (get() returns nullptr, bool conversion is false) when
// its target was destroyed, when it comes from another world (an earlier
// engine) or from the other table; a Ref<T> made from an id that does not
// name a T is empty.
// It is never dangling. Handles resolve in the current engine's world and
// only on the main thread.
#pragma once
#include <cstdint>
#include <functional>
#include <type_traits>

namespace tr {

class GameObject;
class Component;
class TypeInfo;

struct HandleId {
  uint32_t index = 0;  // slot index + 1; 0 means none
  uint32_t gen = 0;
  uint32_t table = 0;  // the slot table (and so the world) it belongs to
  bool operator==(const HandleId&) const = default;
  bool empty() const { return index == 0; }
};

namespace detail {
GameObject* lookupObject(HandleId id);
// The component and its exact type (for the typed handle's check).
Component* lookupComponent(HandleId id, const TypeInfo** type = nullptr);
HandleId componentId(const Component* c);
HandleId objectId(const GameObject* o);
}  // namespace detail

class ObjectRef {
 public:
  ObjectRef() = default;
  explicit ObjectRef(HandleId id) : id_(id) {}
  ObjectRef(const GameObject* o) : id_(o ? detail::objectId(o) : HandleId{}) {}  // NOLINT: implicit by design

  GameObject* get() const { return id_.empty() ? nullptr : detail::lookupObject(id_); }
  GameObject* operator->() const { return get(); }
  GameObject& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& o) const { return id_ == o.id_; }
  HandleId id() const { return id_; }
  void reset() { id_ = {}; }

 private:
  HandleId id_;
};

// A typed component handle. T may be incomplete where the handle is only
// stored; get() needs the complete type.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(T* c) : id_(c ? detail::componentId(c) : HandleId{}) {}  // NOLINT: implicit by design
  // A typed handle from a bare id; empty unless the id names a live T now.
  static Ref fromId(HandleId id) {
    Ref r;
    if constexpr (!std::is_same_v<T, Component>) {
      if (!typeMatches(id)) return r;
    }
    r.id_ = id;
    return r;
  }

  T* get() const {
    if (id_.empty()) return nullptr;
    // Every Ref<T> is made from a T (the constructor, scene loading and
    // copying cast with a check, fromId checks the id), and a slot never
    // changes its value without changing its generation, so the type was
    // checked once and for all when the handle was made.
    return static_cast<T*>(detail::lookupComponent(id_));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  HandleId id() const { return id_; }
  void reset() { id_ = {}; }

 private:
  // The check of a bare id: it names a live component that is a T (exact
  // type first, the cast through the hierarchy otherwise).
  static bool typeMatches(HandleId id) {
    const TypeInfo* type = nullptr;
    Component* c = detail::lookupComponent(id, &type);
    if (!c) return false;
    if constexpr (requires { typename T::ReflectedSelf; })
      if constexpr (std::is_same_v<typename T::ReflectedSelf, T>)
        if (type == &T::staticType()) return true;
    return dynamic_cast<T*>(c) != nullptr;
  }
  HandleId id_;
};

}  // namespace tr

template <>
struct std::hash<tr::HandleId> {
  size_t operator()(const tr::HandleId& h) const noexcept { return (size_t(h.index) << 32) ^ h.gen ^ (size_t(h.table) << 20); }
};
