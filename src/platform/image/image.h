// Decoded picture in memory: 8-bit RGBA, rows top to bottom, no padding. Also
// the size limits every decoder checks before it allocates pixel storage.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace tr {

struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes
};

inline constexpr uint32_t kMaxImageSide = 8192;
inline constexpr uint64_t kMaxImagePixels = 64ull * 1024 * 1024;

// True when a picture of this size may be decoded; otherwise fills *why.
bool imageSizeAllowed(uint64_t width, uint64_t height, std::string* why);

}  // namespace tr
