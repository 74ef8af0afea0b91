// PNG reading and writing through libpng; used by image_codec.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/image/image.h"

namespace tr {

inline constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Every PNG colour type, bit depth and interlace mode ends up as 8-bit RGBA.
// On failure returns false with *error set; out is not touched.
bool decodePng(std::span<const uint8_t> bytes, Image& out, std::string* error);
bool encodePngRgba(const Image& img, std::vector<uint8_t>& out, std::string* error);

}  // namespace tr
