/*
 * Registers the Light component, whose data is declared in the header.
 */
#include "platform/render/light.h"

namespace tr {
TR_REGISTER(Light)
}
