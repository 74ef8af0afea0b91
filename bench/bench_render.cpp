// Frame cost of the scene renderer on a driving-game view: a reshaped ground,
// a road, a car and 500 boxes along it, with sky and fog, at 1280x720 on the
// off-screen driver. Each iteration renders one frame and waits for the GPU.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>
#include <string>

#include "platform/gfx/gfx_device.h"
#include "platform/gfx/mesh_builders.h"
#include "platform/gfx/window.h"

namespace {

// Small deterministic generator so every run draws the same scene.
struct Lcg {
  uint32_t state = 12345;
  float next() {
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / float(1u << 24);
  }
  float range(float lo, float hi) { return lo + (hi - lo) * next(); }
};

tr::MeshData makeGround() {
  tr::MeshData ground = tr::makePlane(glm::vec2(400.0f, 1200.0f), 40, 120);
  for (glm::vec3& p : ground.positions) {
    const float fromRoad = std::max(std::abs(p.x) - 12.0f, 0.0f);
    p.y = -0.05f + 0.08f * fromRoad * (std::sin(p.x * 0.05f) * std::cos(p.z * 0.03f) + 0.5f);
  }
  tr::recomputeFlatNormals(ground);
  tr::recomputeBounds(ground);
  return ground;
}

tr::MeshData makeCar() {
  tr::MeshData car = tr::makeBox(glm::vec3(1.8f, 0.6f, 4.0f));
  tr::appendMesh(car, tr::makeBox(glm::vec3(1.5f, 0.5f, 2.0f)),
                 glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.55f, 0.3f)));
  const tr::MeshData wheel = tr::makeCylinder(0.35f, 0.3f, 10);
  for (float x : {-0.95f, 0.95f}) {
    for (float z : {-1.3f, 1.3f}) {
      glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(x, -0.3f, z));
      tr::appendMesh(car, wheel, glm::rotate(m, glm::radians(90.0f), glm::vec3(0, 0, 1)));
    }
  }
  return car;
}

void BM_RenderFrame_500Boxes(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  constexpr int kWidth = 1280, kHeight = 720;
  std::string error;
  auto window = tr::Window::create("bench", kWidth, kHeight, false, false, true, &error);
  if (!window) {
    state.SkipWithError(("no GL context: " + error).c_str());
    return;
  }
  tr::GfxDevice device;  // declared after the window, so destroyed first
  if (!device.init(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const tr::MeshHandle box = device.createMesh(tr::makeBox(glm::vec3(1.0f)));
  const tr::MeshHandle ground = device.createMesh(makeGround());
  const tr::MeshHandle car = device.createMesh(makeCar());

  tr::SceneDraw scene;
  const glm::vec3 carPos(0.0f, 0.7f, 0.0f);
  scene.cameraPos = carPos + glm::vec3(0.0f, 2.5f, 7.0f);
  scene.view = glm::lookAt(scene.cameraPos, carPos + glm::vec3(0.0f, 0.8f, -10.0f), glm::vec3(0, 1, 0));
  scene.proj = glm::perspective(glm::radians(65.0f), float(kWidth) / float(kHeight), 0.1f, 800.0f);
  scene.fogMode = tr::FogMode::Linear;
  scene.fogStart = 60.0f;
  scene.fogEnd = 500.0f;

  auto item = [](tr::MeshHandle mesh, glm::mat4 model, glm::vec4 color) {
    tr::DrawItem d;
    d.mesh = mesh;
    d.model = model;
    d.color = color;
    return d;
  };
  // The ground plane runs from z = +600 to -600; shift it so most lies ahead.
  scene.items.push_back(item(ground, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -500)),
                             glm::vec4(0.35f, 0.75f, 0.3f, 1.0f)));
  scene.items.push_back(item(box,
                             glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0, 0.0f, -500)),
                                        glm::vec3(10.0f, 0.1f, 1200.0f)),
                             glm::vec4(0.3f, 0.3f, 0.33f, 1.0f)));
  scene.items.push_back(item(car, glm::translate(glm::mat4(1.0f), carPos), glm::vec4(0.95f, 0.2f, 0.15f, 1.0f)));

  const glm::vec4 palette[] = {{1.0f, 0.45f, 0.2f, 1}, {0.2f, 0.6f, 1.0f, 1}, {1.0f, 0.85f, 0.2f, 1},
                               {0.6f, 0.3f, 0.9f, 1},  {0.3f, 0.9f, 0.6f, 1}, {0.95f, 0.95f, 0.95f, 1}};
  Lcg rng;
  for (int i = 0; i < 500; ++i) {
    const float side = (i % 2 == 0) ? -1.0f : 1.0f;
    const glm::vec3 size(rng.range(1.5f, 8.0f), rng.range(1.0f, 14.0f), rng.range(1.5f, 8.0f));
    const glm::vec3 at(side * rng.range(8.0f, 70.0f), size.y * 0.5f, rng.range(-900.0f, 40.0f));
    glm::mat4 m = glm::translate(glm::mat4(1.0f), at);
    m = glm::rotate(m, rng.range(-0.4f, 0.4f), glm::vec3(0, 1, 0));
    scene.items.push_back(item(box, glm::scale(m, size), palette[i % 6]));
  }

  tr::FrameStats stats;
  for (auto _ : state) {
    device.beginFrame(kWidth, kHeight);
    device.renderScene(scene, 0, glm::ivec4(0));
    device.finish();
    stats = device.stats();
  }
  state.counters["drawn"] = double(stats.itemsDrawn);
  state.counters["culled"] = double(stats.itemsCulled);
  state.counters["drawCalls"] = double(stats.drawCalls);
  state.counters["triangles"] = double(stats.triangles);
}

}  // namespace

BENCHMARK(BM_RenderFrame_500Boxes)->Unit(benchmark::kMillisecond);

// A whole engine frame (components, physics, the window renderer with UI,
// presenting) of one of the game's real scenes at 1280x720 on the off-screen
// driver, after a few frames to settle. The scene is named by the argument
// index into kScenes.
#include "app/app.h"
#include "platform/core/engine.h"
#include "platform/window/render_system.h"
#include "platform/ui/ui_input_system.h"

namespace {

const char* const kScenes[] = {"MainMenu", "garage", "Level"};

void BM_EngineFrame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const char* scene = kScenes[state.range(0)];
  state.SetLabel(scene);
  tr::EngineOptions options;
  options.assetDir = TR_ASSET_DIR;  // wherever the benchmark is started from
  options.inMemoryPrefs = true;
  tr::Engine engine(options);
  std::string error;
  if (!engine.scenes().loadBuildList(&error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  tr::RenderWindowOptions w;
  w.vsync = false;
  w.hidden = true;
  auto renderer = tr::RenderSystem::open(w, &error);
  if (!renderer) {
    state.SkipWithError(("no GL context: " + error).c_str());
    return;
  }
  tr::RenderSystem* r = renderer.get();
  engine.addSystem(std::move(renderer));
  engine.addSystem(std::make_unique<tr::UiInputSystem>());
  tr::installPhysics(engine);
  const int index = engine.scenes().buildIndexOf(scene);
  if (index < 0 || !engine.scenes().loadNow(index)) {
    state.SkipWithError("scene did not load");
    return;
  }
  engine.runFrames(10);
  for (auto _ : state) {
    engine.frame(0.02);
    r->device().finish();
  }
  state.counters["items"] = double(r->lastStats().itemsSubmitted);
  state.counters["drawCalls"] = double(r->lastStats().drawCalls);
  state.counters["uiQuads"] = double(r->lastStats().uiQuads);
}

}  // namespace

BENCHMARK(BM_EngineFrame)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
