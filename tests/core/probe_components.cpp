#include "core/probe_components.h"

namespace tr::test {
TR_REGISTER(Probe)
TR_REGISTER(Keeper)
}  // namespace tr::test
