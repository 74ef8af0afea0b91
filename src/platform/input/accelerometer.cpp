/*
 * Checks sensor types by index without opening any sensor; SDL counts subsystem starts, so the
 * quit undoes only this one.
 */
#include "platform/input/accelerometer.h"

#include <SDL2/SDL.h>

namespace tr {

bool probeAccelerometer() {
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return false;
  bool found = false;
  for (int i = 0; i < SDL_NumSensors() && !found; ++i) found = SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL;
  SDL_QuitSubSystem(SDL_INIT_SENSOR);
  return found;
}

}  // namespace tr
