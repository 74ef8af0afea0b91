/*
 * Picks a decoder by the leading bytes, never by a file name, and reads picture sizes straight
 * from the headers without calling a decoder. Each decoder's failure text gets its format as a
 * prefix, then goes to the log if an origin was given and to the caller if error is set.
 */
#include "platform/image/image_codec.h"

#include <algorithm>
#include <cstring>

#include "platform/core/log.h"
#include "platform/image/jpeg_codec.h"
#include "platform/image/png_codec.h"

namespace tr {
namespace {

bool hasPrefix(std::span<const uint8_t> bytes, const uint8_t* sig, size_t n) {
  return bytes.size() >= n && std::memcmp(bytes.data(), sig, n) == 0;
}

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

}  // namespace

bool peekImageSize(std::span<const uint8_t> b, uint32_t& w, uint32_t& h) {
  // The 8-byte signature, a 4-byte chunk length and a 4-byte chunk type put the width at offset 16
  // and the height at 20, so 24 bytes are enough.
  if (b.size() >= 24 && hasPrefix(b, kPngSignature, sizeof kPngSignature)) {
    w = be32(&b[16]);
    h = be32(&b[20]);
    return true;
  }
  if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
    size_t i = 2;
    while (i + 9 < b.size()) {
      if (b[i] != 0xFF) return false;
      uint8_t m = b[i + 1];
      // Extra 0xFF bytes may pad a marker, so step one byte and look again.
      if (m == 0xFF) {
        ++i;
        continue;
      }
      size_t len = size_t(b[i + 2]) << 8 | b[i + 3];
      // Frame headers use C0 to CF except C4, C8 and CC; they store the height before the width.
      bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
      if (sof) {
        h = uint32_t(b[i + 5]) << 8 | b[i + 6];
        w = uint32_t(b[i + 7]) << 8 | b[i + 8];
        return true;
      }
      if (m == 0xD8 || (m >= 0xD0 && m <= 0xD7) || m == 0x01) {
        i += 2;
        continue;
      }
      // The length counts its own two bytes but not the marker: a segment at 2 with length 16
      // leads to 20.
      i += 2 + len;
    }
  }
  return false;
}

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
