#include "platform/input/sdl_input.h"

#include <SDL2/SDL.h>

#include <optional>

#include "platform/gfx/window.h"
#include "platform/input/input.h"
#include "platform/os/app_moments.h"

namespace tr {
namespace {

// How far Q/E tilt the device (x of the gravity vector) and how fast the
// tilt follows the keys, per second: a quick but not instant lean.
constexpr float kMaxTilt = 0.6f;
constexpr float kTiltRate = 3.0f;

std::optional<Key> mapKey(SDL_Keycode k) {
  switch (k) {
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_w: return Key::W;
    case SDLK_a: return Key::A;
    case SDLK_s: return Key::S;
    case SDLK_d: return Key::D;
    case SDLK_SPACE: return Key::Space;
    case SDLK_r: return Key::R;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Escape;  // Android back
    case SDLK_RETURN: return Key::Return;
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_F1: return Key::F1;
    case SDLK_F3: return Key::F3;
    case SDLK_q: return Key::TiltLeft;
    case SDLK_e: return Key::TiltRight;
    default: return std::nullopt;
  }
}

// Window coordinates (as mouse events give them) to drawable pixels.
Vec2 toDrawable(const Window& w, float x, float y) {
  const glm::ivec2 ws = w.windowSize();
  const float kx = ws.x > 0 ? float(w.width()) / float(ws.x) : 1.0f;
  const float ky = ws.y > 0 ? float(w.height()) / float(ws.y) : 1.0f;
  return {x * kx, y * ky};
}

}  // namespace

Vec3 SdlInput::landscapeTilt(const float a[3]) {
  // Landscape, top to the left: the screen's right is the device's -y, the
  // screen's up its +x. SDL reads +g on the axis pointing away from the
  // ground; the game's vector points toward it.
  const float g = SDL_STANDARD_GRAVITY;
  return {a[1] / g, -a[0] / g, -a[2] / g};
}

SdlInput::~SdlInput() {
  if (accelDevice_) sdl_->SensorClose(static_cast<SDL_Sensor*>(accelDevice_));
  if (sensorsStarted_) sdl_->QuitSubSystem(SDL_INIT_SENSOR);
}

void SdlInput::useAccelerometer(int32_t sensorId) {
  sensorLooked_ = true;
  accelId_ = sensorId;
  Input::setAccelerometerPresent(sensorId >= 0);
}

SdlInput::Result SdlInput::pump(const Window& window, float dt) {
  Input::beginFrame();
  if (!sdl_.open()) return {};
  if (!sensorLooked_) {
    sensorLooked_ = true;
    sensorsStarted_ = sdl_->InitSubSystem(SDL_INIT_SENSOR) == 0;
    if (sensorsStarted_) {
      for (int i = 0; i < sdl_->NumSensors() && !accelDevice_; ++i) {
        if (sdl_->SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        if (SDL_Sensor* sensor = sdl_->SensorOpen(i)) {
          accelDevice_ = sensor;
          useAccelerometer(sdl_->SensorGetInstanceID(sensor));
        }
      }
    }
    Input::setAccelerometerPresent(accelId_ >= 0);
  }
  Result result;
  SDL_Event e;
  while (sdl_->PollEvent(&e)) handle(e, window, result);
  if (accelId_ >= 0) return result;  // the sensor's own updates set the tilt
  const float want = (Input::key(Key::TiltRight) ? kMaxTilt : 0.0f) - (Input::key(Key::TiltLeft) ? kMaxTilt : 0.0f);
  const float step = kTiltRate * std::max(dt, 0.0f);
  tilt_ = want > tilt_ ? std::min(want, tilt_ + step) : std::max(want, tilt_ - step);
  // Held upright in landscape: gravity points down the screen; the lean
  // moves it sideways.
  Input::setAcceleration(Vec3(tilt_, -std::sqrt(1.0f - tilt_ * tilt_), 0.0f));
  return result;
}

void SdlInput::handle(const SDL_Event& e, const Window& window, Result& result) {
  switch (e.type) {
    case SDL_QUIT: result.quit = true; break;
    // The app's life (on a phone; a desktop window minimised or left): only
    // reported here, the game decides what each means.
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND: AppMoments::reportBackground(); break;
    case SDL_APP_WILLENTERFOREGROUND:
    case SDL_APP_DIDENTERFOREGROUND: AppMoments::reportForeground(); break;
    case SDL_APP_LOWMEMORY: AppMoments::reportLowMemory(); break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != window.id()) break;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) result.quit = true;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
        result.resized = true;
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
          e.window.event == SDL_WINDOWEVENT_RESTORED)
        result.exposed = true;
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        AppMoments::reportBackground();
      if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        AppMoments::reportForeground();
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        // Keys, buttons and fingers released while another window has focus never arrive.
        for (int k = 0; k < int(Key::Count); ++k) Input::setKey(Key(k), false);
        for (auto& [finger, press] : otherFingers_) Input::pressEnd(press, Input::pointerPosition());
        otherFingers_.clear();
        if (Input::pointerHeld()) Input::setPointer(Input::pointerPosition(), false);
        finger_ = -1;
        mouseHeld_ = false;
      }
      break;
    case SDL_SENSORUPDATE:
      if (e.sensor.which == accelId_) Input::setAcceleration(landscapeTilt(e.sensor.data));
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (auto k = mapKey(e.key.keysym.sym)) Input::setKey(*k, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || finger_ >= 0) break;  // the finger events carry it
      Input::setPointer(toDrawable(window, float(e.motion.x), float(e.motion.y)), mouseHeld_);
      Input::addPointerDelta(toDrawable(window, float(e.motion.xrel), float(e.motion.yrel)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || finger_ >= 0) break;
      mouseHeld_ = e.type == SDL_MOUSEBUTTONDOWN;
      Input::setPointer(toDrawable(window, float(e.button.x), float(e.button.y)), mouseHeld_);
      break;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
      float y = float(e.wheel.y);
      if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
      Input::addScroll(y);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.type == SDL_FINGERDOWN && finger_ < 0) finger_ = int64_t(e.tfinger.fingerId);
      // Finger positions are 0..1 of the window.
      const Vec2 p(e.tfinger.x * float(window.width()), e.tfinger.y * float(window.height()));
      if (int64_t(e.tfinger.fingerId) != finger_) {
        // Another finger: a press of its own (a pedal held while the
        // first finger turns the wheel), not the pointer.
        const int64_t id = int64_t(e.tfinger.fingerId);
        auto it = otherFingers_.find(id);
        if (e.type == SDL_FINGERDOWN) {
          if (it != otherFingers_.end()) Input::pressEnd(it->second, p);
          otherFingers_[id] = Input::pressBegin(p);
        } else if (it != otherFingers_.end()) {
          if (e.type == SDL_FINGERMOTION) {
            Input::pressMove(it->second, p);
          } else {
            Input::pressEnd(it->second, p);
            otherFingers_.erase(it);
          }
        }
        break;
      }
      const bool held = e.type != SDL_FINGERUP;
      if (e.type == SDL_FINGERMOTION)
        Input::addPointerDelta(Vec2(e.tfinger.dx * float(window.width()), e.tfinger.dy * float(window.height())));
      Input::setPointer(p, held);
      if (!held) finger_ = -1;
      break;
    }
    default: break;
  }
}

}  // namespace tr
