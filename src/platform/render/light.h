// The scene's directional light (the first enabled one is used).
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class Light : public Component {
 public:
  TR_COMPONENT(Light)
  Color color{1, 0.97f, 0.9f, 1};
  float intensity = 1;
  static void reflect(TypeBuilder<Light>& t) { t.field("color", &Light::color).field("intensity", &Light::intensity); }
};

}  // namespace tr
