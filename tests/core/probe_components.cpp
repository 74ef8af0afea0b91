#include "core/probe_components.h"

#include "platform/core/instance_reset.h"

namespace tr::test {
TR_REGISTER(Probe)
TR_REGISTER(Keeper)
TR_RESET_ON_ENGINE_START(Keeper) { Keeper::Instance.reset(); }
}  // namespace tr::test
