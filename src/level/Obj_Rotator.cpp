#include "level/Obj_Rotator.h"

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/rect_transform.h"

namespace tr {
TR_REGISTER(Obj_Rotator)

void Obj_Rotator::update() {
  const float step = speed * (Time::current() ? Time::current()->deltaTime() : 0.f);
  if (step == 0) return;
  if (transformType == TransformType::Rect) {
    // A UI rectangle only turns in its own plane, whatever the axis says.
    if (auto* rect = gameObject().getComponent<RectTransform>()) {
      rect->rotation = wrap360(rect->rotation + step);
      return;
    }
  }
  Vec3 degrees(0);
  degrees[int(whichAxis) % 3] = step;
  transform().rotateLocal(degrees);
}

}  // namespace tr
