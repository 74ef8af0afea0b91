// Turns the UI into screen quads for the renderer: every active canvas in
// order of sortingOrder, each drawing its objects in hierarchy order (a
// parent before its children). Images draw colour × sprite (rounded
// corners when asked), raw images their texture, texts their glyphs from
// the UI font atlases. A button tints the graphics on its own object
// (disabled colour while not interactable, darker while held), scroll
// areas clip their content, and rect rotations turn an element and its
// children about its pivot.
//
// Canvas pixels (y up, the reference height tall) map to screen pixels
// (y down) scaled by the screen height.
#pragma once
#include <functional>
#include <memory>
#include <string_view>

#include "platform/core/math.h"
#include "platform/gfx/draw_lists.h"

namespace tr {

class FontAtlas;
class Texture;
class World;

// Where the quads get their GPU textures (the renderer's cache).
struct UiTextureSource {
  std::function<TextureHandle(const std::shared_ptr<Texture>&)> texture;
  std::function<TextureHandle(FontAtlas&)> fontAtlas;
};

// Appends the quads of the world's canvases drawn over a screen of
// screenSize pixels.
void buildUiDraw(const World& world, Vec2 screenSize, const UiTextureSource& textures, UiDraw& out);

// Appends text in screen pixels (y down) with its box's top-left at `at`,
// for overlays drawn outside any canvas. Returns the text's size.
Vec2 appendScreenText(UiDraw& out, const UiTextureSource& textures, std::string_view text, Vec2 at, float pixelSize,
                      Color color, bool bold = false);

// White with a disc of coverage in its alpha: rounded corners are cut from
// its quarters. Shared for the run.
const std::shared_ptr<Texture>& uiRoundCornerTexture();

}  // namespace tr
