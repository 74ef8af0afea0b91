// A backend that the engine drives each frame (physics, rendering, input,
// audio). Every hook has a default that does nothing, so a null backend is
// just a system that overrides nothing. Systems run each hook in the order
// they were added to the engine (see engine.h for the game's order).
//
// Every hook runs on the main thread, inside Engine::frame. A hook may ask
// for a scene load (it happens at the end of the frame) and mark objects
// for destruction; it must not load a scene at once (SceneManager::loadNow),
// destroy the world or the engine, or add or remove systems. A system is
// destroyed with its engine, after the world (so components' onDestroy may
// still reach it) and before the engine-local state.
#pragma once

namespace tr {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual const char* name() const = 0;
  // Start of a frame, after the clocks moved and before any component runs
  // (input is read here).
  virtual void beginFrame() {}
  // After the components' fixedUpdate of one fixed step (0 to 8 per frame):
  // the physics world steps here and its contact and trigger moments go out.
  virtual void fixedStep(float dt) {}
  // After lateUpdate: draw (cameras, then their after-render moments).
  virtual void render() {}
  // End of the frame, after destruction and after a pending scene load.
  virtual void endFrame() {}
};

}  // namespace tr
