// Small components that record what the engine does to them, for the core
// tests.
#pragma once
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"

namespace tr::test {

inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

// Writes "label:moment" for every moment into the journal.
class Probe : public Component {
 public:
  TR_COMPONENT(Probe)
  std::string label;
  int calls = 0;
  ObjectRef other;
  Ref<Probe> peer;
  std::vector<ObjectRef> list;

  void note(const char* m) { journal().push_back(label + ":" + m); }
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void start() override { note("start"); }
  void fixedUpdate() override { note("fixed"); }
  void update() override { note("update"); }
  void lateUpdate() override { note("late"); }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
  void Ping() {
    ++calls;
    note("Ping");
  }
  void Add(int n) { calls += n; }

  static void reflect(TypeBuilder<Probe>& t) {
    t.field("label", &Probe::label)
        .field("other", &Probe::other)
        .field("peer", &Probe::peer)
        .field("list", &Probe::list)
        .op("Ping", &Probe::Ping)
        .op("Add", &Probe::Add);
  }
};

// A class-wide single instance that survives scene loads; a later copy
// destroys its own object.
class Keeper : public Component {
 public:
  TR_COMPONENT(Keeper)
  static inline Ref<Keeper> Instance;
  int value = 0;
  void awake() override {
    if (Instance) {
      Engine::current()->world().destroy(gameObject().ref());
      return;
    }
    Instance = this;
    Engine::current()->scenes().dontDestroyOnLoad(gameObject());
  }
  static void reflect(TypeBuilder<Keeper>& t) { t.field("value", &Keeper::value); }
};

}  // namespace tr::test
