// Handles to GPU resources owned by GfxDevice. 0 means none; ids are never
// reused, so a handle kept after its resource was destroyed simply reads as
// unknown (the device logs once and draws without it) instead of aliasing a
// newer resource.
#pragma once
#include <cstdint>

namespace tr {

using MeshHandle = uint32_t;
using TextureHandle = uint32_t;
using TargetHandle = uint32_t;

}  // namespace tr
