// A paint swatch of the level's colour panel: paints the car body's shared
// material (every object using it changes at once) in the swatch's colour
// and closes the colour panel.
#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/core/reflect.h"
#include "platform/render/material.h"

namespace tr {

class Image;

class ChangeCarColor : public Component {
 public:
  TR_COMPONENT(ChangeCarColor)
  std::shared_ptr<Material> Car_Body;  // shared, not an instance
  Ref<Image> Red;                      // the swatch; its colour is the paint

  void _RedColorChange();
  static void reflect(TypeBuilder<ChangeCarColor>& t);
};

}  // namespace tr
