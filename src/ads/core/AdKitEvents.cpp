/*
 * Gives each running engine its own event set, through engineLocal.
 */
#include "ads/core/AdKitEvents.h"

#include "platform/core/engine_local.h"

namespace tr {

AdKitEvents& AdKitEvents::current() { return engineLocal<AdKitEvents>(); }

}  // namespace tr
