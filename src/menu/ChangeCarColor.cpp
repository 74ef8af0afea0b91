#include "menu/ChangeCarColor.h"

#include "platform/ui/graphic.h"

// The level's colour panel belongs to its sky component; the call below
// closes it once that component is part of the build.
#if __has_include("level/ChangeSkyBoxes.h")
#include "level/ChangeSkyBoxes.h"
#define TR_HAVE_CHANGE_SKY_BOXES 1
#endif

namespace tr {
TR_REGISTER(ChangeCarColor)

void ChangeCarColor::reflect(TypeBuilder<ChangeCarColor>& t) {
  t.field("Car_Body", &ChangeCarColor::Car_Body)
      .field("Red", &ChangeCarColor::Red)
      .op("_RedColorChange", &ChangeCarColor::_RedColorChange);
}

void ChangeCarColor::_RedColorChange() {
  if (Car_Body && Red) Car_Body->color = Red->color;
#ifdef TR_HAVE_CHANGE_SKY_BOXES
  if (ChangeSkyBoxes* sky = ChangeSkyBoxes::instance.get()) sky->_DisablrColorPanel();
#endif
}

}  // namespace tr
