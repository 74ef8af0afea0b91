// Turns its object steadily by its settings: `speed` degrees per second of
// game time about its own `whichAxis` (a 3D object), or, for a UI element
// (`Rect`), in the plane of its rectangle; a `Rect` object without a
// rectangle turns like a 3D one. It stops while game time stands still.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

enum class WhichAxis { X = 0, Y = 1, Z = 2 };
enum class TransformType { Rect = 0, ThreeDimensional = 1 };

class Obj_Rotator : public Component {
 public:
  TR_COMPONENT(Obj_Rotator)

  WhichAxis whichAxis = WhichAxis::X;
  TransformType transformType = TransformType::Rect;
  float speed = 0;  // degrees per second; negative turns the other way

  void update() override;

  static void reflect(TypeBuilder<Obj_Rotator>& t) {
    t.field("whichAxis", &Obj_Rotator::whichAxis)
        .field("transformType", &Obj_Rotator::transformType)
        .field("speed", &Obj_Rotator::speed);
  }
};

}  // namespace tr
