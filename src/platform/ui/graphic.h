// UI elements that draw: Text, Image (a colour or a texture) and RawImage
// (shows a texture, such as a camera capture). All have a colour; a
// graphic with raycastTarget catches taps (buttons need one to be hit).
#pragma once
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/render/texture.h"

namespace tr {

class Graphic : public Component {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

 protected:
  template <class T>
  static void reflectBase(TypeBuilder<T>& t) {
    t.field("color", &T::color).field("raycastTarget", &T::raycastTarget);
  }
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
 public:
  TR_COMPONENT(Text)
  std::string text;
  float fontSize = 28;
  bool bold = false;
  bool wrap = true;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  Text() { raycastTarget = false; }
  void setText(std::string s) { text = std::move(s); }
  // The size the text wants (for fitting its rectangle).
  Vec2 preferredSize() const;
  static void reflect(TypeBuilder<Text>& t) {
    reflectBase(t);
    t.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("bold", &Text::bold)
        .field("wrap", &Text::wrap)
        .field("alignment", &Text::alignment);
  }
};

class Image : public Graphic {
 public:
  TR_COMPONENT(Image)
  std::shared_ptr<Texture> sprite;  // none = a plain colour
  float cornerRadius = 0;           // rounded corners, pixels
  static void reflect(TypeBuilder<Image>& t) {
    reflectBase(t);
    t.field("sprite", &Image::sprite).field("cornerRadius", &Image::cornerRadius);
  }
};

class RawImage : public Graphic {
 public:
  TR_COMPONENT(RawImage)
  std::shared_ptr<Texture> texture;
  static void reflect(TypeBuilder<RawImage>& t) {
    reflectBase(t);
    t.field("texture", &RawImage::texture);
  }
};

}  // namespace tr
