#include "menu/MenuHandler.h"

namespace tr {
TR_REGISTER(MenuHandler)
}
