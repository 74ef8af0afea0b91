/*
 * Rejects empty or oversized pictures before their pixels are allocated.
 */
#include "platform/image/image.h"

namespace tr {

bool imageSizeAllowed(uint64_t width, uint64_t height, std::string* why) {
  auto fail = [&](const char* what) {
    if (why)
      *why = std::string(what) + " (" + std::to_string(width) + "x" + std::to_string(height) + ")";
    return false;
  };
  if (width == 0 || height == 0) return fail("image has no pixels");
  if (width > kMaxImageSide || height > kMaxImageSide) return fail("image side exceeds 8192 pixels");
  // Both sides are at most 8192 here, so the product cannot overflow; 8192x8192 equals the limit
  // and passes.
  if (width * height > kMaxImagePixels) return fail("image exceeds 64 Mpixel");
  return true;
}

}  // namespace tr
