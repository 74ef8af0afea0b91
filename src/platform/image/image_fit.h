// Decoding a picture into a box: PNG or JPEG bytes decoded and, when larger
// than the box, scaled down (area average, aspect kept) to the largest size
// that fits it. For pictures from outside (downloaded creatives): what is
// kept is bounded by the box, whatever size was sent. Safe on hostile input,
// like decodeImage: any failure returns false, fills *error and leaves the
// output untouched. One entry point, so a fuzzer drives exactly what the
// game runs.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "platform/image/image.h"

namespace tr {

// maxWidth or maxHeight <= 0: that side is not bounded.
bool decodeImageFitting(std::span<const uint8_t> bytes, int maxWidth, int maxHeight, Image& out,
                        std::string* error);

// Scales down in place to fit the box (no change when it already fits).
void downscaleToFit(Image& img, int maxWidth, int maxHeight);

}  // namespace tr
