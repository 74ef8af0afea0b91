// One engine tick (components, the fixed physics step with its pose
// exchange, contacts) on a peer engine's benchmark layout: a ground plane, a
// car and 500 static boxes beside its road. The car rolls under throttle and
// is put back at the start before the road ends (or should it leave the
// road), so every tick drives.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "app/app.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/vehicle_controller.h"

namespace {

constexpr int kBoxes = 500;

void BM_EngineTick_CarAnd500Boxes(benchmark::State& state) {
  tr::Log::setStderrLevel(tr::LogLevel::Error);
  tr::EngineOptions o;
  o.assetDir = TR_ASSET_DIR;
  o.inMemoryPrefs = true;
  tr::Engine engine(o);
  tr::installPhysics(engine);
  tr::GameObject* ground = engine.createObject("Ground");
  ground->transform().setPosition({0, -0.25f, -390});
  ground->addComponent<tr::BoxCollider>()->size = {100, 0.5f, 800};
  uint32_t seed = 12345;  // the same layout every run
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1u << 24);
  };
  for (int i = 0; i < kBoxes; ++i) {
    tr::GameObject* box = engine.createObject("Box" + std::to_string(i));
    const float side = next() < 0.5f ? -1.0f : 1.0f;
    box->transform().setPosition({side * (6.0f + next() * 39.0f), 0.5f, -next() * 780.0f});
    box->addComponent<tr::BoxCollider>();
  }
  tr::GameObject* car = engine.instantiatePrefab("cars/Car0");
  if (!car) {
    state.SkipWithError("cannot load the car prefab cars/Car0");
    return;
  }
  car->transform().setPosition({0, 0.6f, 0});
  auto* controls = car->getComponentInChildren<tr::VehicleController>();
  if (!controls) {
    state.SkipWithError("the car prefab has no VehicleController");
    return;
  }
  auto tick = [&] {
    controls->throttle = 1;
    engine.frame(0.02);
    // Back to the start, upright, before the road ends or once it has
    // left the road, so every tick drives on the ground among the boxes.
    tr::Transform& t = controls->transform();
    const tr::Vec3 p = t.position();
    if (p.z < -700.0f || std::abs(p.x) > 4.0f || p.y < -1.0f || p.y > 3.0f)
      t.setPositionAndRotation({0, 0.6f, 0}, tr::Quat(1, 0, 0, 0));
  };
  for (int i = 0; i < 100; ++i) tick();  // settled and rolling
  for (auto _ : state) tick();
  state.counters["speed_m_s"] = controls->currentSpeed();
}
BENCHMARK(BM_EngineTick_CarAnd500Boxes)->Unit(benchmark::kMicrosecond);

}  // namespace
