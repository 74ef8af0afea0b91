/*
 * Stores the driving controls as four button flags and a wheel value, one set per engine. Each
 * stays as last written until the next write or a reset, and the wheel and the left and right
 * buttons never change each other.
 */
#include "platform/core/engine_local.h"
#include "platform/input/virtual_controls.h"

#include <algorithm>

namespace tr {
namespace {
struct State {
  bool left = false, right = false, accel = false, brake = false;
  float wheel = 0;
};
State& st() {
  return engineLocal<State>();
}
}  // namespace

// An unknown name is ignored here and reads as false in held.
void VirtualControls::setHeld(std::string_view c, bool h) {
  if (c == "left") st().left = h;
  else if (c == "right") st().right = h;
  else if (c == "accelerate") st().accel = h;
  else if (c == "brake") st().brake = h;
}
bool VirtualControls::held(std::string_view c) {
  if (c == "left") return st().left;
  if (c == "right") return st().right;
  if (c == "accelerate") return st().accel;
  if (c == "brake") return st().brake;
  return false;
}
void VirtualControls::setWheel(float v) { st().wheel = std::clamp(v, -1.f, 1.f); }
float VirtualControls::wheel() { return st().wheel; }
float VirtualControls::throttle() { return st().accel ? 1.f : 0.f; }
bool VirtualControls::brakeHeld() { return st().brake; }
// Both buttons held cancel out, 1 - 1 = 0; left alone gives -1.
float VirtualControls::buttonsSteer() { return float(st().right) - float(st().left); }
void VirtualControls::reset() { st() = State{}; }

}  // namespace tr
