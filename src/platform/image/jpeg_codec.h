// JPEG reading through libjpeg-turbo; used by image_codec.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/image/image.h"

namespace tr {

// Baseline and progressive, colour or grey; CMYK/YCCK is refused. A stream
// that ends before the picture its header declares is refused as truncated.
// On failure returns false with *error set; out is not touched.
bool decodeJpeg(std::span<const uint8_t> bytes, Image& out, std::string* error);

}  // namespace tr
