// Engine core: a frame of many per-frame components, and copying a prefab tree.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace tr {
namespace {

// Times two engine costs on objects carrying this small component: stepping a frame in which every
// one of them updates, and copying a tree whose children all refer back to its root.
class Spinner : public Component {
 public:
  TR_COMPONENT(Spinner)
  float angle = 0;
  ObjectRef link;
  void update() override { angle += Time::current()->deltaTime() * 30.f; }
  static void reflect(TypeBuilder<Spinner>& t) { t.field("angle", &Spinner::angle).field("link", &Spinner::link); }
};


void BM_Frame_1000Components(benchmark::State& state) {
  EngineOptions o;
  o.inMemoryPrefs = true;
  Engine engine(o);
  for (int i = 0; i < 1000; ++i) engine.createObject("o" + std::to_string(i))->addComponent<Spinner>();
  // One untimed frame first, so that first-frame work stays out of the measurement.
  engine.frame(0.02);
  for (auto _ : state) engine.frame(0.02);
}
BENCHMARK(BM_Frame_1000Components);

void BM_CopyPrefab_500Objects(benchmark::State& state) {
  EngineOptions o;
  o.inMemoryPrefs = true;
  Engine engine(o);
  GameObject* root = engine.createObject("Root");
  // The root and 499 children make the 500 objects.
  for (int i = 0; i < 499; ++i) {
    GameObject* c = engine.createObject("c" + std::to_string(i), root->ref());
    c->addComponent<Spinner>()->link = root->ref();
  }
  for (auto _ : state) {
    GameObject* copy = engine.instantiate(*root);
    state.PauseTiming();
    // Removed with the clock stopped, so copies neither pile up nor add their destruction to the
    // time.
    engine.world().destroyNow(copy);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CopyPrefab_500Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tr
