// Entry points of the image codec: decode PNG or JPEG bytes (detected by their
// signature) into an Image, and encode an Image as PNG in memory. Decoding runs
// on system libpng and libjpeg-turbo and is safe on hostile input: any failure
// returns false, fills *error and leaves the output untouched.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/image/image.h"

namespace tr {

// When origin is given (a path or URL), a failure is also logged as an error
// naming it; without it the caller is expected to report *error itself.
bool decodeImage(std::span<const uint8_t> bytes, Image& out, std::string* error,
                 std::string_view origin = {});

// The picture's size from its PNG or JPEG header, without decoding; false
// when the header does not say (or the bytes are neither).
bool peekImageSize(std::span<const uint8_t> bytes, uint32_t& width, uint32_t& height);

// Writes 8-bit RGBA PNG bytes. Fails for an empty or inconsistent Image.
bool encodePng(const Image& img, std::vector<uint8_t>& out, std::string* error);

}  // namespace tr
