// Handles to scene objects and components: the id of the slot table that
// made them (unique in the process), a slot index and its generation. A
// handle reads empty (get() returns nullptr, bool conversion is false) when
// its target was destroyed, when it comes from another world (an earlier
// engine) or from the other table, and when a Ref<T>'s target is not a T.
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
Component* lookupComponent(HandleId id);
HandleId componentId(const Component* c);
HandleId objectId(const GameObject* o);
const TypeInfo* componentType(const Component* c);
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
  static Ref fromId(HandleId id) {
    Ref r;
    r.id_ = id;
    return r;
  }

  T* get() const {
    if (id_.empty()) return nullptr;
    Component* c = detail::lookupComponent(id_);
    if constexpr (std::is_same_v<T, Component>) {
      return c;
    } else {
      if (!c) return nullptr;
      // the exact type is the common case and needs no cast through the hierarchy
      if constexpr (requires { typename T::ReflectedSelf; })
        if constexpr (std::is_same_v<typename T::ReflectedSelf, T>)
          if (detail::componentType(c) == &T::staticType()) return static_cast<T*>(c);
      return dynamic_cast<T*>(c);
    }
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  HandleId id() const { return id_; }
  void reset() { id_ = {}; }

 private:
  HandleId id_;
};

}  // namespace tr

template <>
struct std::hash<tr::HandleId> {
  size_t operator()(const tr::HandleId& h) const noexcept { return (size_t(h.index) << 32) ^ h.gen ^ (size_t(h.table) << 20); }
};
