/*
 * Plugs the physics backend into the engine.
 */
#include <memory>

#include "app/app.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_system.h"

namespace tr {
// Ownership passes to the engine.
void installPhysics(Engine& engine) { engine.addSystem(std::make_unique<PhysicsSystem>()); }
}  // namespace tr
