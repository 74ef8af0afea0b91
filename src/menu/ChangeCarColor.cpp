#include "menu/ChangeCarColor.h"
#include "state/game_session.h"

#include "platform/ui/graphic.h"

namespace tr {
TR_REGISTER(ChangeCarColor)

void ChangeCarColor::reflect(TypeBuilder<ChangeCarColor>& t) {
  t.field("Car_Body", &ChangeCarColor::Car_Body)
      .field("Red", &ChangeCarColor::Red)
      .op("_RedColorChange", &ChangeCarColor::_RedColorChange);
}

void ChangeCarColor::_RedColorChange() {
  if (Car_Body && Red) Car_Body->color = Red->color;
  // the level's paint panel belongs to its sky switch
  GameSession::current().closePaintPanel();
}

}  // namespace tr
