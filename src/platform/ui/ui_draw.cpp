/*
 * Turns the active canvases into a flat list of textured quads in screen pixels, y down.
 * buildUiDraw goes through the canvases by sortingOrder, and a Builder walks each one's objects,
 * passing rotation and clipping down to the children. Quads are appended in painting order,
 * parents before children, so later ones belong on top. Text and rounded corners take their
 * textures from the shared font atlases and a generated disc, and appendScreenText adds text
 * placed directly in screen pixels.
 */
#include "platform/core/engine_local.h"
#include "platform/ui/ui_draw.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/font/font_atlas.h"
#include "platform/font/text_layout.h"
#include "platform/render/texture.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_fonts.h"

namespace tr {
namespace {

constexpr float kPressedShade = 0.78f;

// 2D affine map (canvas pixels, y up) as a 3x3 matrix.
using Affine = glm::mat3;

// The third column is p minus the rotated p, which keeps p in place. For p = (10, 0) and 90
// degrees it is (10, -10), and the rotated p, (0, 10), lands back on (10, 0).
Affine rotationAbout(Vec2 p, float degrees) {
  const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
  // Counter-clockwise in y-up space, about p.
  Affine m(1.0f);
  m[0] = glm::vec3(c, s, 0);
  m[1] = glm::vec3(-s, c, 0);
  m[2] = glm::vec3(p.x - c * p.x + s * p.y, p.y - s * p.x - c * p.y, 1);
  return m;
}

// Screen clip rect x0,y0,x1,y1; `none` when unclipped.
struct Clip {
  bool none = true;
  glm::vec4 r{0.0f};
  glm::vec4 forQuad() const {
    if (none) return glm::vec4(0.0f);
    // An empty intersection must still read as "clipped away", not as the
    // all-zero "no clipping".
    if (r.z <= r.x || r.w <= r.y) return glm::vec4(-1.0f, -1.0f, -1.0f, -1.0f);
    return r;
  }
  // The first clip is taken as it is; later ones can only shrink it. Areas that do not meet leave
  // a maximum below its minimum, and further intersections keep it so, which forQuad detects.
  Clip intersect(glm::vec4 o) const {
    Clip c;
    c.none = false;
    c.r = none ? o : glm::vec4(std::max(r.x, o.x), std::max(r.y, o.y), std::min(r.z, o.z), std::min(r.w, o.w));
    return c;
  }
};

// Holds the state for drawing one canvas; the texture source and output list are borrowed and must
// outlive it.
struct Builder {
  const UiTextureSource& textures;
  UiDraw& out;
  float scale = 1;     // screen pixels per canvas pixel
  float screenH = 0;

  Vec2 toScreen(const Affine& m, Vec2 p) const {
    const glm::vec3 q = m * glm::vec3(p, 1.0f);
    // Flips y, as the canvas grows upwards and the screen downwards. With scale 1.5 and a
    // 1080-pixel screen, canvas point (100, 720) becomes (150, 0).
    return {q.x * scale, screenH - q.y * scale};
  }

  // A canvas-space rectangle (bottom-left x0,y0 to top-right x1,y1) with
  // uvs given at its top-left and bottom-right.
  void quad(const Affine& m, float x0, float y0, float x1, float y1, Vec2 uv0, Vec2 uv1, Color color,
            TextureHandle texture, bool alpha, const Clip& clip) {
    // Dropping empty rectangles here lets callers pass strips that have shrunk to nothing.
    if (color.a <= 0.0f || x1 <= x0 || y1 <= y0) return;
    UiQuad q;
    // Corners run from the top left to top right, bottom right and bottom left, the order
    // appendScreenText also uses.
    q.corners[0] = toScreen(m, {x0, y1});
    q.corners[1] = toScreen(m, {x1, y1});
    q.corners[2] = toScreen(m, {x1, y0});
    q.corners[3] = toScreen(m, {x0, y0});
    q.uv0 = uv0;
    q.uv1 = uv1;
    q.color = color;
    q.texture = texture;
    q.alphaTexture = alpha;
    q.clip = clip.forQuad();
    out.quads.push_back(q);
  }

  void image(const Affine& m, const UiRect& r, const Image& img, Color color, const Clip& clip) {
    // Capped at half the shorter side so that corners cannot overlap: a 100 x 40 box with radius
    // 30 gets 20. The side strips then have no height and quad drops them. A sprite ignores the
    // radius.
    const float radius = std::min({img.cornerRadius, r.w * 0.5f, r.h * 0.5f});
    if (img.sprite || radius <= 0.5f) {
      const TextureHandle t = img.sprite ? textures.texture(img.sprite) : 0;
      quad(m, r.x, r.y, r.x + r.w, r.y + r.h, {0, 0}, {1, 1}, color, t, false, clip);
      return;
    }
    // Rounded: four corner quarters of the disc texture, and the cross
    // between them sampled at the disc's fully covered centre.
    const TextureHandle disc = textures.texture(uiRoundCornerTexture());
    const float x0 = r.x, x1 = r.x + radius, x2 = r.x + r.w - radius, x3 = r.x + r.w;
    const float y0 = r.y, y1 = r.y + radius, y2 = r.y + r.h - radius, y3 = r.y + r.h;
    const Vec2 mid(0.5f);
    // The pieces share edges without overlapping, as an overlap would show darker in a translucent
    // colour.
    quad(m, x1, y0, x2, y3, mid, mid, color, disc, false, clip);
    quad(m, x0, y1, x1, y2, mid, mid, color, disc, false, clip);
    quad(m, x2, y1, x3, y2, mid, mid, color, disc, false, clip);
    quad(m, x0, y2, x1, y3, {0, 0}, mid, color, disc, false, clip);      // top-left
    quad(m, x2, y2, x3, y3, {0.5f, 0}, {1, 0.5f}, color, disc, false, clip);  // top-right
    quad(m, x0, y0, x1, y1, {0, 0.5f}, {0.5f, 1}, color, disc, false, clip);  // bottom-left
    quad(m, x2, y0, x3, y1, mid, {1, 1}, color, disc, false, clip);       // bottom-right
  }

  void text(const Affine& m, const UiRect& r, const Text& t, Color color, const Clip& clip) {
    if (t.text.empty() || color.a <= 0.0f) return;
    FontAtlas& font = UiFonts::atlas(t.bold);
    if (!font.loaded()) return;
    // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so 5 % 3 = 2 is
    // right and 5 / 3 = 1 is the middle.
    const int a = int(t.alignment);
    const TextAlign h = a % 3 == 0 ? TextAlign::Left : a % 3 == 1 ? TextAlign::Center : TextAlign::Right;
    const float v = a / 3 == 0 ? 0.0f : a / 3 == 1 ? 0.5f : 1.0f;
    const TextLayout layout = layoutText(font, t.text, t.fontSize, t.wrap ? r.w : 0.0f, h, r.w);
    const TextureHandle atlas = textures.fontAtlas(font);
    // Layout y runs down from this top edge. A 40-high text in the middle of a 100-high box at y 0
    // starts at 100 - 60 * 0.5 = 70.
    const float top = r.y + r.h - (r.h - layout.height) * v;
    for (const TextQuad& g : layout.quads)
      quad(m, r.x + g.x0, top - g.y1, r.x + g.x1, top - g.y0, {g.u0, g.v0}, {g.u1, g.v1}, color, atlas, true, clip);
  }

  // Draws an object's graphics in component order, so a later component covers an earlier one. The
  // button is looked up on this object only; a label on a child object keeps its own colour.
  void graphics(const GameObject& o, const Affine& m, const UiRect& r, const Clip& clip) {
    const Button* button = o.getComponent<Button>();
    for (const auto& comp : o.components()) {
      const auto* g = dynamic_cast<const Graphic*>(comp.get());
      if (!g || !g->isActiveAndEnabled()) continue;
      Color color = g->color;
      if (button && button->isActiveAndEnabled()) {
        color *= button->normalColor;
        // A disabled button never shows the pressed shade, even if pressed is still set.
        if (!button->interactable) color *= button->disabledColor;
        else if (button->pressed) color *= Color(kPressedShade, kPressedShade, kPressedShade, 1.0f);
      }
      if (const auto* img = dynamic_cast<const Image*>(g)) {
        image(m, r, *img, color, clip);
      } else if (const auto* raw = dynamic_cast<const RawImage*>(g)) {
        // Textures hold rows top to bottom, so (0,0) at the top-left is upright.
        const TextureHandle t = raw->texture ? textures.texture(raw->texture) : 0;
        quad(m, r.x, r.y, r.x + r.w, r.y + r.h, {0, 0}, {1, 1}, color, t, false, clip);
      } else if (const auto* txt = dynamic_cast<const Text*>(g)) {
        text(m, r, *txt, color, clip);
      }
    }
  }

  // The map and clip are passed by value, so what an object changes reaches its descendants but
  // not its siblings. Since rect() ignores rotation, the map gathers the rotations of all
  // ancestors, each about its own pivot.
  void visit(const GameObject& o, Affine m, Clip clip, bool root) {
    if (!o.activeInHierarchy()) return;
    // A nested canvas draws in its own turn, by its sortingOrder.
    if (!root && o.getComponent<Canvas>()) return;
    const RectTransform* rt = o.getComponent<RectTransform>();
    UiRect r = rt ? rt->rect() : UiRect{};
    if (rt && rt->rotation != 0.0f)
      m = m * rotationAbout({r.x + rt->pivot.x * r.w, r.y + rt->pivot.y * r.h}, rt->rotation);
    if (rt) graphics(o, m, r, clip);
    // Clipping starts after the object's own graphics, so it limits only the children.
    if (const auto* scroll = o.getComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled() && rt) {
      Vec2 a = toScreen(m, {r.x, r.y + r.h}), b = toScreen(m, {r.x + r.w, r.y});
      Vec2 c = toScreen(m, {r.x + r.w, r.y + r.h}), d = toScreen(m, {r.x, r.y});
      // The clip is the upright box around all four corners, so a rotated view clips to a larger
      // area than it covers.
      Vec2 lo = glm::min(glm::min(a, b), glm::min(c, d)), hi = glm::max(glm::max(a, b), glm::max(c, d));
      clip = clip.intersect(glm::vec4(lo, hi));
    }
    for (size_t i = 0; i < o.childCount(); ++i)
      if (const GameObject* c = o.child(i)) visit(*c, m, clip, false);
  }
};

std::vector<const Canvas*> canvasesInOrder(const World& world) {
  std::vector<const Canvas*> cs;
  for (const Canvas* c : world.findObjectsOfType<Canvas>())
    if (c->isActiveAndEnabled()) cs.push_back(c);
  // A stable sort keeps canvases of equal sortingOrder in the order the world lists them.
  std::stable_sort(cs.begin(), cs.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return cs;
}

}  // namespace

// Appends to out and leaves the quads already there untouched. A screen without area adds nothing.
void buildUiDraw(const World& world, Vec2 screenSize, const UiTextureSource& textures, UiDraw& out) {
  if (screenSize.x <= 0 || screenSize.y <= 0) return;
  const size_t first = out.quads.size();
  // Laying out new characters can grow an atlas, which moves the uvs of
  // glyphs placed earlier in the frame: build again until nothing grew.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const uint64_t regular = UiFonts::atlas(false).version(), bold = UiFonts::atlas(true).version();
    // Discards the quads of the previous attempt, whose uvs may be stale, but keeps the caller's.
    out.quads.resize(first);
    for (const Canvas* c : canvasesInOrder(world)) {
      const float refH = c->referenceResolution.y > 0 ? c->referenceResolution.y : 720.0f;
      // The scale depends on height alone: a 1080-pixel screen with a reference height of 720
      // gives 1.5.
      Builder b{textures, out, screenSize.y / refH, screenSize.y};
      b.visit(c->gameObject(), Affine(1.0f), Clip{}, true);
    }
    // Unchanged versions mean no atlas moved during this pass, so its uvs hold. The loop ends
    // after three passes in any case.
    if (UiFonts::atlas(false).version() == regular && UiFonts::atlas(true).version() == bold) break;
  }
}

// Works in screen pixels with y down, so it needs neither scale nor flip. Returns the laid-out
// size for placing further items, or zero when the font is not loaded.
Vec2 appendScreenText(UiDraw& out, const UiTextureSource& textures, std::string_view text, Vec2 at, float pixelSize,
                      Color color, bool bold) {
  FontAtlas& font = UiFonts::atlas(bold);
  if (!font.loaded()) return Vec2(0);
  const TextLayout layout = layoutText(font, text, pixelSize, 0.0f, TextAlign::Left, 0.0f);
  const TextureHandle atlas = textures.fontAtlas(font);
  for (const TextQuad& g : layout.quads) {
    UiQuad q;
    q.corners[0] = at + Vec2(g.x0, g.y0);
    q.corners[1] = at + Vec2(g.x1, g.y0);
    q.corners[2] = at + Vec2(g.x1, g.y1);
    q.corners[3] = at + Vec2(g.x0, g.y1);
    q.uv0 = {g.u0, g.v0};
    q.uv1 = {g.u1, g.v1};
    q.color = color;
    q.texture = atlas;
    q.alphaTexture = true;
    out.quads.push_back(q);
  }
  return {layout.width, layout.height};
}

namespace {
std::shared_ptr<Texture> makeRoundCorner() {
    constexpr int kSize = 64;
    auto t = std::make_shared<Texture>(kSize, kSize);
    t->name = "ui-round-corner";
    const float c = kSize * 0.5f;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        // Coverage from the distance of the pixel centre to the rim.
        const float d = std::hypot(float(x) + 0.5f - c, float(y) + 0.5f - c);
        // With c = 32, coverage is full up to a distance of 31.5, half at 32 and none from 32.5,
        // which smooths the rim over one pixel.
        t->setPixel(x, y, Color(1, 1, 1, glm::clamp(c - d + 0.5f, 0.0f, 1.0f)));
      }
  return t;
}
}  // namespace

// The disc is made on first use and kept in engineLocal storage; the reference returned points
// into that storage.
const std::shared_ptr<Texture>& uiRoundCornerTexture() {
  struct Disc {
    std::shared_ptr<Texture> texture = makeRoundCorner();
  };
  return engineLocal<Disc>().texture;
}

}  // namespace tr
