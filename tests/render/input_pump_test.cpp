// Window events reaching Input through the renderer's frame start: keys,
// pointer (mouse and first finger), wheel, window close, the emulated tilt,
// the F3 overlay, and a click going all the way to a UI button.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "platform/core/game_object.h"
#include "platform/gfx/window.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_input_system.h"
#include "platform/ui/ui_system.h"
#include "render_fixture.h"

namespace tr::test {
namespace {

using nlohmann::json;

// Queues synthetic SDL events and steps whole frames, then reads what the static Input state
// reports. An event has no effect until the next t.frames call pumps the queue, so each check
// follows a frame, and events pushed before the same frame are handled together in queue order.
// The helpers stamp key, mouse and window events with the test window's id, while finger events
// carry a finger id and a position relative to the window. SetUp starts each test from an empty
// scene, an empty queue and a reset Input, because the last two are shared by the whole process.
class InputPumpTest : public RenderFixtureOn {
 protected:
  void SetUp() override {
    RenderFixtureOn::SetUp();
    // A skip or fatal failure in the base returns only from the base function and leaves renderer
    // null. Without this check the setup would go on, and the helpers would later dereference that
    // pointer.
    if (IsSkipped() || HasFatalFailure()) return;
    load(json::array());
    // Creating the window can queue events of its own, such as focus changes, which would mix with
    // the ones a test pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Input::reset();
  }
  // SDL_PushEvent gives 1 when the event is queued, 0 when a filter drops it and a negative number
  // on error, so anything but 1 fails. The ASSERT returns from push only: the calling test is
  // marked as failed but keeps running.
  void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void key(SDL_Keycode k, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = renderer->window().id();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    // Just the keycode is filled in. The scancode and the repeat flag stay zero, so the key has to
    // be recognised by its keycode.
    e.key.keysym.sym = k;
    push(e);
  }
  // A window event (close, focus lost, ...) for the test's window.
  void windowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = renderer->window().id();
    e.window.event = event;
    push(e);
  }
  // A finger event at (x, y), 0..1 of the window.
  void finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    // The finger id tells simultaneous fingers apart; the touch device is the same for all of
    // them.
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
  }
  // Mouse coordinates are whole window pixels, unlike the 0..1 fractions that finger takes.
  void button(bool down, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = renderer->window().id();
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }
};

struct KeyCase {
  SDL_Keycode sdl;
  Key key;
  const char* name;
};
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyMapping : public InputPumpTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyMapping, KeyHeldFromDownToUp) {
  const KeyCase& c = GetParam();
  key(c.sdl, true);
  t.frames(1);
  EXPECT_TRUE(Input::key(c.key));
  EXPECT_TRUE(Input::keyDown(c.key));
  // Nothing is queued for this frame, so the held state has to carry over by itself while the down
  // edge clears.
  t.frames(1);
  EXPECT_TRUE(Input::key(c.key)) << "still held";
  EXPECT_FALSE(Input::keyDown(c.key)) << "the edge lasts one frame";
  key(c.sdl, false);
  t.frames(1);
  EXPECT_FALSE(Input::key(c.key));
}

// Q and E are the keys behind TiltLeft and TiltRight. The name becomes part of the test name, so
// it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMapping,
    ::testing::Values(KeyCase{SDLK_UP, Key::Up, "Up"}, KeyCase{SDLK_DOWN, Key::Down, "Down"},
                      KeyCase{SDLK_LEFT, Key::Left, "Left"}, KeyCase{SDLK_RIGHT, Key::Right, "Right"},
                      KeyCase{SDLK_w, Key::W, "W"}, KeyCase{SDLK_a, Key::A, "A"}, KeyCase{SDLK_s, Key::S, "S"},
                      KeyCase{SDLK_d, Key::D, "D"}, KeyCase{SDLK_SPACE, Key::Space, "Space"},
                      KeyCase{SDLK_r, Key::R, "R"}, KeyCase{SDLK_ESCAPE, Key::Escape, "Escape"},
                      KeyCase{SDLK_RETURN, Key::Return, "Return"}, KeyCase{SDLK_F1, Key::F1, "F1"},
                      KeyCase{SDLK_F3, Key::F3, "F3"}, KeyCase{SDLK_q, Key::TiltLeft, "Q"},
                      KeyCase{SDLK_e, Key::TiltRight, "E"}),
    [](const auto& info) { return std::string(info.param.name); });

// One key from each set is held, and both axes must read exactly 1 after a single frame, which
// leaves no room for a gradual ramp.
TEST_F(InputPumpTest, ArrowsAndWasdDriveTheAxes) {
  key(SDLK_RIGHT, true);
  key(SDLK_w, true);
  t.frames(1);
  EXPECT_EQ(Input::getAxis("Horizontal"), 1.0f);
  EXPECT_EQ(Input::getAxis("Vertical"), 1.0f);
}

TEST_F(InputPumpTest, MouseIsThePointer) {
  button(true, 40, 30);
  t.frames(1);
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_TRUE(Input::pointerHeld());
  EXPECT_EQ(Input::pointerPosition(), Vec2(40, 30));

  // The drag goes from (40, 30) to (60, 20), so the relative motion is (20, -10). Window y grows
  // downward, which is why an upward move is negative here but must come out positive on the Mouse
  // Y axis.
  SDL_Event m{};
  m.type = SDL_MOUSEMOTION;
  m.motion.windowID = renderer->window().id();
  m.motion.x = 60;
  m.motion.y = 20;
  m.motion.xrel = 20;
  m.motion.yrel = -10;
  push(m);
  SDL_Event w{};
  w.type = SDL_MOUSEWHEEL;
  w.wheel.windowID = renderer->window().id();
  w.wheel.y = 1;
  w.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  push(w);
  t.frames(1);
  EXPECT_EQ(Input::pointerPosition(), Vec2(60, 20));
  EXPECT_TRUE(Input::pointerHeld()) << "dragging";
  EXPECT_GT(Input::getAxis("Mouse X"), 0.0f);
  EXPECT_GT(Input::getAxis("Mouse Y"), 0.0f) << "moving up reads positive";
  EXPECT_GT(Input::getAxis("Mouse ScrollWheel"), 0.0f);

  // The release is at the last position with no motion event, so this frame's Mouse X has to fall
  // back to zero.
  button(false, 60, 20);
  t.frames(1);
  EXPECT_TRUE(Input::pointerUp());
  EXPECT_FALSE(Input::pointerHeld());
  EXPECT_EQ(Input::getAxis("Mouse X"), 0.0f) << "motion is per frame";
}

// Finger 7 is queued before finger 8 and so becomes the pointer, even though both land in the same
// frame.
TEST_F(InputPumpTest, FirstFingerIsThePointerAndOthersAreIgnored) {
  finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
  t.frames(1);
  EXPECT_TRUE(Input::pointerDown());
  EXPECT_EQ(Input::pointerPosition(), Vec2(kW / 2, kH / 2));
  finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
  t.frames(1);
  EXPECT_TRUE(Input::pointerHeld()) << "the second finger's lift is not the pointer's";
  // No motion event precedes this lift, so the new x, 0.25 * 320 = 80, can only come from the lift
  // event itself.
  finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
  t.frames(1);
  EXPECT_TRUE(Input::pointerUp());
  EXPECT_EQ(Input::pointerPosition(), Vec2(kW / 4, kH / 2));
}

TEST_F(InputPumpTest, EveryFingerIsAPressOfItsOwnUntilLiftedOrTheWindowLosesFocus) {
  // Ended presses are passed over, as one may still be listed after its lift. Positions are
  // compared exactly, which works because the chosen fractions fall on whole pixels, such as 0.25
  // * 180 = 45.
  auto pressAt = [](Vec2 p) {
    for (const Press& press : Input::presses())
      if (!press.ended && press.position == p) return true;
    return false;
  };
  finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);
  finger(SDL_FINGERDOWN, 8, 0.25f, 0.25f);
  finger(SDL_FINGERDOWN, 9, 0.75f, 0.75f);
  t.frames(1);
  EXPECT_EQ(Input::presses().size(), 3u);
  // Finger 8 slides from (80, 45) to (160, 45) while finger 9 lifts at (240, 135), both within one
  // frame.
  finger(SDL_FINGERMOTION, 8, 0.5f, 0.25f);
  finger(SDL_FINGERUP, 9, 0.75f, 0.75f);
  t.frames(1);
  EXPECT_TRUE(pressAt(Vec2(kW / 2, kH / 4))) << "a finger's press follows it";
  EXPECT_FALSE(pressAt(Vec2(kW * 3 / 4, kH * 3 / 4))) << "a lifted finger's press ends";
  EXPECT_TRUE(Input::pointerHeld()) << "the first finger is still the pointer";
  // Fingers 7 and 8 never get a lift event; losing focus alone must end their presses.
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  t.frames(1);
  EXPECT_FALSE(pressAt(Vec2(kW / 2, kH / 4))) << "no finger stays down while another window has focus";
  EXPECT_FALSE(Input::pointerHeld());
}

TEST_F(InputPumpTest, TiltKeysLeanTheAccelerometer) {
  EXPECT_EQ(Input::acceleration().x, 0.0f);
  key(SDLK_q, true);
  t.frames(30);  // 0.6 s of stepped frames
  EXPECT_LT(Input::acceleration().x, -0.3f);
  // Q has to be released first, or both tilt keys would be held at once. The lean starts from the
  // left and must cross zero, so this half gets twice as many frames.
  key(SDLK_q, false);
  key(SDLK_e, true);
  t.frames(60);
  EXPECT_GT(Input::acceleration().x, 0.3f);
  EXPECT_LT(Input::acceleration().y, 0.0f) << "gravity still points down the screen";
}

TEST_F(InputPumpTest, ClosingTheWindowAsksTheEngineToQuit) {
  windowEvent(SDL_WINDOWEVENT_CLOSE);
  t.frames(1);
  EXPECT_TRUE(t.engine->quitRequested());
}

TEST_F(InputPumpTest, F3TogglesTheFrameTimeOverlay) {
  // Counts bright pixels in the top-left 120x30 block. Brightness is the sum of three bytes, 0 to
  // 765, and each comparison adds 0 or 1.
  auto litCorner = [&] {
    int n = 0;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 120; ++x) n += brightness(px(x, y)) > 200;
    return n;
  };
  t.frames(1);
  EXPECT_EQ(litCorner(), 0);
  key(SDLK_F3, true);
  t.frames(1);
  EXPECT_TRUE(renderer->overlayVisible());
  EXPECT_GT(litCorner(), 20) << "text in the corner";
  // Release and second press arrive in the same frame, and the press must still count as a new
  // edge that turns the overlay off.
  key(SDLK_F3, false);
  key(SDLK_F3, true);
  t.frames(1);
  EXPECT_FALSE(renderer->overlayVisible());
}

TEST_F(InputPumpTest, AClickReachesAButtonThroughTheUiInput) {
  // As the app installs them: the renderer first, then the UI's input.
  t.engine->addSystem(std::make_unique<UiInputSystem>());
  // With anchors and pivot at zero the button covers x 400 to 600 and y 200 to 300 measured from
  // the canvas's lower left, so its middle is (500, 250). Screen y runs the other way: 180 - 250 /
  // 4 = 117.5.
  json rect = {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {0, 0}}, {"pivot", {0, 0}},
               {"anchoredPosition", {400, 200}}, {"sizeDelta", {200, 100}}};
  json go = {{"name", "Go"}, {"components", {rect, {{"type", "Image"}}, {{"type", "Button"}}}}};
  load(json::array({{{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {go}}}}));
  t.frames(1);
  int clicks = 0;
  UiSystem::findPath("Canvas/Go")->getComponent<Button>()->onClick.addListener([&] { ++clicks; });
  // Canvas (500, 250) is screen (125, 117.5) at a quarter scale.
  button(true, 125, 117);
  // Press and release go into separate frames so that the pressed state can be seen in between.
  t.frames(1);
  EXPECT_TRUE(UiSystem::findPath("Canvas/Go")->getComponent<Button>()->pressed);
  button(false, 125, 117);
  t.frames(1);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace tr::test
