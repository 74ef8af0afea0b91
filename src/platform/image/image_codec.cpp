#include "platform/image/image_codec.h"

#include <cstring>

#include "platform/core/log.h"
#include "platform/image/jpeg_codec.h"
#include "platform/image/png_codec.h"

namespace tr {
namespace {

bool hasPrefix(std::span<const uint8_t> bytes, const uint8_t* sig, size_t n) {
  return bytes.size() >= n && std::memcmp(bytes.data(), sig, n) == 0;
}

}  // namespace

bool decodeImage(std::span<const uint8_t> bytes, Image& out, std::string* error, std::string_view origin) {
  static constexpr uint8_t kJpegSignature[3] = {0xFF, 0xD8, 0xFF};
  std::string why;
  bool ok = false;
  if (bytes.empty()) {
    why = "empty input";
  } else if (hasPrefix(bytes, kPngSignature, sizeof kPngSignature)) {
    ok = decodePng(bytes, out, &why);
    if (!ok) why = "PNG: " + why;
  } else if (hasPrefix(bytes, kJpegSignature, sizeof kJpegSignature)) {
    ok = decodeJpeg(bytes, out, &why);
    if (!ok) why = "JPEG: " + why;
  } else {
    why = "not a PNG or JPEG image";
  }
  if (ok) return true;
  if (!origin.empty()) Log::error("ImageCodec@" + std::string(origin), "cannot decode image: " + why);
  if (error) *error = std::move(why);
  return false;
}

bool encodePng(const Image& img, std::vector<uint8_t>& out, std::string* error) {
  return encodePngRgba(img, out, error);
}

}  // namespace tr
