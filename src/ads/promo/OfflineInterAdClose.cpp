#include "ads/promo/OfflineInterAdClose.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace tr {
TR_REGISTER(OfflineInterAdClose)

void OfflineInterAdClose::Close() {
  GameObject* o = target ? target.get() : &gameObject();
  o->setActive(false);  // gone from the screen and from taps at once
  o->world().destroy(o->ref());
}

}  // namespace tr
