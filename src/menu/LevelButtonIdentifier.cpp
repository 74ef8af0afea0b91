/*
 * Registers the marker, which has no behaviour to define here.
 */
#include "menu/LevelButtonIdentifier.h"

namespace tr {
TR_REGISTER(LevelButtonIdentifier)
}
