// Fuzz target: a downloaded creative as the game keeps it, decoded (PNG or
// JPEG, picked by signature) and scaled down into its slot. The box comes
// from the input's first two bytes, so tiny, odd and unbounded slots are
// all tried; whatever the picture, a success is a whole picture that fits
// the box, and a failure says why.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/image/image_fit.h"

using namespace tr;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  // 0 leaves a side unbounded; otherwise 1..255 pixels.
  const int maxWidth = data[0], maxHeight = data[1];
  Image img;
  std::string err;
  const bool ok = decodeImageFitting(std::span<const uint8_t>(data + 2, size - 2), maxWidth, maxHeight, img, &err);
  fuzz::checkDecodeResult(ok, img, err);
  if (ok && ((maxWidth > 0 && img.width > maxWidth) || (maxHeight > 0 && img.height > maxHeight))) __builtin_trap();
  return 0;
}
