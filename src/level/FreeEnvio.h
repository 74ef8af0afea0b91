// The free-drive set-up of the level scene. When "Enviornment" reads 1 the
// scene is created as free drive: this object moves to the free-drive start,
// the city comes on, the vehicle's camera and the free-drive UI come on and
// the level timer goes off. Nothing in the game writes that key, so free
// drive only opens when the store already holds it.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class FreeEnvio : public Component {
 public:
  TR_COMPONENT(FreeEnvio)

  ObjectRef City;            // the free-drive city (inactive until free drive)
  ObjectRef CityTileOne;     // parts of the city; the set-up leaves them alone
  ObjectRef CityTileTwo;
  ObjectRef freeStartPoint;  // where free drive starts (position and rotation)
  ObjectRef bike;            // the free-drive vehicle; needs a child "RMCMainCamera"
  ObjectRef MainCanvas;      // UI root; needs "PlayUi" with a child "time"

  // Runs when the scene is created. Always sets the game time scale to 1;
  // the rest only with "Enviornment" = 1. A missing named child is logged
  // and skipped.
  void awake() override;

  static void reflect(TypeBuilder<FreeEnvio>& t) {
    t.field("City", &FreeEnvio::City)
        .field("CityTileOne", &FreeEnvio::CityTileOne)
        .field("CityTileTwo", &FreeEnvio::CityTileTwo)
        .field("freeStartPoint", &FreeEnvio::freeStartPoint)
        .field("bike", &FreeEnvio::bike)
        .field("MainCanvas", &FreeEnvio::MainCanvas);
  }

 private:
  // The named child of `parent`, or null with an error naming both.
  GameObject* requireChild(const ObjectRef& parent, const char* field, const char* child) const;
};

}  // namespace tr
