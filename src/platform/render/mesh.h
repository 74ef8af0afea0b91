// The mesh asset moved to platform/mesh (renderers and colliders share it);
// render code may keep including this name.
#pragma once
#include "platform/mesh/mesh.h"
