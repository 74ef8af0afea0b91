// Physics costs that matter per frame and per level load: one fixed step of a
// typical road scene, and creating its scenery.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/car_preset.h"
#include "platform/physics/physics_world.h"

namespace tr {
namespace {

constexpr float kDt = 0.02f;
constexpr int kAlong = 40;        // 20 m tiles: an 800 m road
constexpr float kTile = 20.0f;
constexpr int kBoxes = 500;

BodyDesc box(glm::vec3 pos, glm::vec3 half) {
  BodyDesc d;
  ShapeDesc s;
  s.kind = ShapeKind::Box;
  s.halfExtents = half;
  d.shapes.push_back(s);
  d.position = pos;
  return d;
}

// Ground: 5 x 40 tiles of 20 m (x in [-50, 50], z in [-790, 10]).
void addGround(PhysicsWorld& w) {
  for (int j = 0; j < kAlong; ++j)
    for (int i = -2; i <= 2; ++i)
      w.addBody(box(glm::vec3(float(i) * kTile, -0.25f, -float(j) * kTile), glm::vec3(kTile / 2, 0.25f, kTile / 2)));
}

// 1 m crates scattered beside the road (|x| 6..45 m), same layout every run.
std::vector<BodyDesc> crateDescs() {
  std::vector<BodyDesc> out;
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return float(seed >> 8) / float(1u << 24);
  };
  for (int i = 0; i < kBoxes; ++i) {
    float side = next() < 0.5f ? -1.0f : 1.0f;
    float x = side * (6.0f + next() * 39.0f);
    float z = -next() * 780.0f;
    out.push_back(box(glm::vec3(x, 0.5f, z), glm::vec3(0.5f)));
    out.back().user = uint64_t(i + 1);
  }
  return out;
}

void BM_PhysicsStep_500Boxes(benchmark::State& state) {
  PhysicsWorld w;
  addGround(w);
  for (const BodyDesc& d : crateDescs()) w.addBody(d);
  BodyId chassis = w.addBody(carChassisBody(glm::vec3(0, kCarRideHeight, 0), glm::quat(1, 0, 0, 0)));
  VehicleId car = w.addVehicle(carVehicle(chassis));
  w.setVehicleControls(car, kCarMaxEngineForce, 0.0f, 0.0f);
  for (int i = 0; i < 100; ++i) w.step(kDt);  // settled and rolling
  for (auto _ : state) {
    w.step(kDt);
    glm::vec3 p;
    glm::quat q;
    w.pose(chassis, p, q);
    if (p.z < -700.0f) w.setPose(chassis, glm::vec3(p.x, p.y, 0.0f), q);  // loop the road, keep speed
    benchmark::DoNotOptimize(p);
  }
  state.counters["speed_m_s"] = w.vehicleSpeed(car);
}
BENCHMARK(BM_PhysicsStep_500Boxes)->Unit(benchmark::kMicrosecond);

void BM_PhysicsLoad_500Boxes(benchmark::State& state) {
  const std::vector<BodyDesc> crates = crateDescs();
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<PhysicsWorld>();
    addGround(*w);
    state.ResumeTiming();
    for (const BodyDesc& d : crates) benchmark::DoNotOptimize(w->addBody(d));
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_PhysicsLoad_500Boxes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tr
