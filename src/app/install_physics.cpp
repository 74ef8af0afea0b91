// Placeholder until the physics backend is wired in.
#include "app/app.h"

namespace tr {
void installPhysics(Engine&) {}
}  // namespace tr
