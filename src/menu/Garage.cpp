/*
 * Resolves the car once at start, then turns its own object around it each update; without a car
 * the view stays still.
 */
#include "menu/Garage.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace tr {
TR_REGISTER(Garage)

void Garage::start() {
  if (!playerCar)
    if (World* w = World::current()) playerCar = w->findWithTag("Player");
}

void Garage::update() {
  GameObject* car = playerCar.get();
  if (!car) return;
  transform().rotateAround(car->transform().position(), kUp, kDegreesPerFrame);
}

}  // namespace tr
