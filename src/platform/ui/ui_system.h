// The UI's input side: hit-testing taps against buttons (topmost active,
// interactable button under the pointer, in drawing order), drags and
// wheel on scroll areas, and pressing a button by its object path, which
// goes through the same hit test as a tap at the button's centre. Works
// headless: layout and hit-testing need no window.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace tr {

class Button;
class Canvas;
class GameObject;

class UiSystem {
 public:
  // The button a tap at this canvas-pixel point of the canvas would hit.
  static Button* hitTest(Vec2 canvasPoint);
  // A tap at a point: runs the hit button's click; true if one was hit.
  static bool tap(Vec2 canvasPoint);
  // Presses the button on the object at `path` (from its scene root, e.g.
  // "Canvas/HomePanel/Play"). Returns an empty string on success, else why
  // not ("not found", "inactive", "not interactable", "covered by X").
  static std::string pressPath(std::string_view path);
  // Finds an object of the loaded scenes by path from its root.
  static GameObject* findPath(std::string_view path);
  // Draw order index of a graphic's object among all UI (higher = on top).
  static Canvas* canvasOf(const GameObject& o);
};

}  // namespace tr
