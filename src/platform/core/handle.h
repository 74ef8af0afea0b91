// Handles to scene objects and components: an index and a generation into
// the world's slot tables. A handle whose target was destroyed reads empty
// (get() returns nullptr, bool conversion is false); it is never dangling.
#pragma once
#include <cstdint>
#include <functional>

namespace tr {

class GameObject;
class Component;

struct HandleId {
  uint32_t index = 0;  // slot index + 1; 0 means none
  uint32_t gen = 0;
  bool operator==(const HandleId&) const = default;
  bool empty() const { return index == 0; }
};

namespace detail {
GameObject* lookupObject(HandleId id);
Component* lookupComponent(HandleId id);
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
  static Ref fromId(HandleId id) {
    Ref r;
    r.id_ = id;
    return r;
  }

  T* get() const {
    if (id_.empty()) return nullptr;
    return static_cast<T*>(detail::lookupComponent(id_));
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
  size_t operator()(const tr::HandleId& h) const noexcept { return (size_t(h.index) << 32) ^ h.gen; }
};
