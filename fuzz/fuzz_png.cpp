// Fuzz target: the PNG decoder behind image requests (decodeImage picks it
// by signature; the input goes to it directly so no exec is spent on JPEG).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/image/png_codec.h"

using namespace tr;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Image img;
  std::string err;
  const bool ok = decodePng(std::span<const uint8_t>(data, size), img, &err);
  fuzz::checkDecodeResult(ok, img, err);
  return 0;
}
