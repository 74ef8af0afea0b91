/*
 * Keeps one input state per engine, which the setters write and the getters read. beginFrame must
 * run before a frame's events are fed: it clears edges, motion and scroll, while held keys, the
 * pointer's place, forced axes and live presses carry over. setPointer drives both the pointer
 * fields and one entry of the press list; other presses go through pressBegin, pressMove and
 * pressEnd with the id they were given.
 */
#include "platform/core/engine_local.h"
#include "platform/input/input.h"

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tr {
namespace {
struct InputState {
  std::array<bool, size_t(Key::Count)> held{}, down{};
  Vec2 pointer{0};
  bool pointerHeld = false, pointerDown = false, pointerUp = false;
  Vec2 delta{0};
  float scroll = 0;
  Vec3 accel{0, -1, 0};
  bool accelPresent = false;
  std::map<std::string, float, std::less<>> forced;
  std::vector<Press> presses;
  uint64_t nextPress = 1;
  uint64_t pointerPress = 0;  // the press the pointer holds, 0 = none
};
InputState& st() {
  return engineLocal<InputState>();
}
}  // namespace

float Input::getAxis(std::string_view name) {
  auto& s = st();
  // A forced value wins over the built-in axis of that name and outlasts beginFrame; only reset
  // removes it.
  if (auto it = s.forced.find(name); it != s.forced.end()) return it->second;
  if (name == "Mouse X") return s.delta.x;
  if (name == "Mouse Y") return s.delta.y;
  if (name == "Mouse ScrollWheel") return s.scroll;
  if (name == "Horizontal")
    return float(key(Key::Right) || key(Key::D)) - float(key(Key::Left) || key(Key::A));
  if (name == "Vertical") return float(key(Key::Up) || key(Key::W)) - float(key(Key::Down) || key(Key::S));
  return 0;
}

bool Input::key(Key k) { return st().held[size_t(k)]; }
bool Input::keyDown(Key k) { return st().down[size_t(k)]; }
Vec2 Input::pointerPosition() { return st().pointer; }
bool Input::pointerHeld() { return st().pointerHeld; }
bool Input::pointerDown() { return st().pointerDown; }
bool Input::pointerUp() { return st().pointerUp; }
Vec3 Input::acceleration() { return st().accel; }
const std::vector<Press>& Input::presses() { return st().presses; }

void Input::beginFrame() {
  auto& s = st();
  s.down.fill(false);
  s.pointerDown = s.pointerUp = false;
  // Ended presses stay listed until here, so one that began and ended since the last call is still
  // seen, with both flags set.
  std::erase_if(s.presses, [](const Press& p) { return p.ended; });
  for (Press& p : s.presses) p.began = false;
  s.delta = Vec2(0);
  s.scroll = 0;
}

void Input::setKey(Key k, bool held) {
  auto& s = st();
  // Only a change from up to down counts, so key repeats raise no new edge; a release in the same
  // frame leaves the edge set, so a quick tap still shows.
  if (held && !s.held[size_t(k)]) s.down[size_t(k)] = true;
  s.held[size_t(k)] = held;
}

void Input::setPointer(Vec2 p, bool held) {
  auto& s = st();
  if (held && !s.pointerHeld) s.pointerDown = true;
  if (!held && s.pointerHeld) s.pointerUp = true;
  s.pointer = p;
  s.pointerHeld = held;
  // Letting go zeroes the stored id, so the next hold begins a new press: down, up, down in one
  // frame from a fresh state leaves press 1 ended and press 2 live.
  if (held && !s.pointerPress) s.pointerPress = pressBegin(p);
  else if (held) pressMove(s.pointerPress, p);
  else if (s.pointerPress) pressEnd(std::exchange(s.pointerPress, 0), p);
}

uint64_t Input::pressBegin(Vec2 p) {
  auto& s = st();
  Press press;
  press.id = s.nextPress++;
  press.position = p;
  press.start = p;
  press.began = true;
  s.presses.push_back(press);
  return press.id;
}

void Input::pressMove(uint64_t id, Vec2 p) {
  for (Press& press : st().presses)
    if (press.id == id && !press.ended) press.position = p;
}

// An unknown or already ended id matches nothing, so a repeated end keeps the first end's
// position.
void Input::pressEnd(uint64_t id, Vec2 p) {
  for (Press& press : st().presses)
    if (press.id == id && !press.ended) {
      press.position = p;
      press.ended = true;
    }
}

// Pointer axes are in the engine's usual units: a window pixel of movement
// reads as 0.05, so a brisk drag gives values around 1 per frame.
void Input::addPointerDelta(Vec2 d) { st().delta += Vec2(d.x, -d.y) * 0.05f; }
void Input::setAxis(std::string_view name, float v) { st().forced[std::string(name)] = v; }
void Input::addScroll(float n) { st().scroll += n * 0.1f; }
void Input::setAcceleration(Vec3 a) { st().accel = a; }
bool Input::accelerometerPresent() { return st().accelPresent; }
void Input::setAccelerometerPresent(bool present) { st().accelPresent = present; }
void Input::reset() { st() = InputState{}; }

}  // namespace tr
