// setShown moved to the engine layer (platform/core/show.h); menu code may
// keep including this name.
#pragma once
#include "platform/core/show.h"
