// A backend that the engine drives each frame (physics, rendering, input,
// audio). Every hook has a default that does nothing, so a null backend is
// just a system that overrides nothing.
#pragma once

namespace tr {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual const char* name() const = 0;
  // Start of a frame, before any component runs (input is read here).
  virtual void beginFrame() {}
  // After the components' fixedUpdate of one fixed step: the physics world
  // steps here and its events go out.
  virtual void fixedStep(float dt) {}
  // After lateUpdate: draw (cameras, then their after-render moments).
  virtual void render() {}
  // End of the frame, after destruction.
  virtual void endFrame() {}
};

}  // namespace tr
