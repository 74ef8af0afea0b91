/*
 * Decodes into a local image, shrinks that to the box and only then moves it to the caller, so the
 * full-size pixels exist just during the call. The scaler uses one factor for both sides and never
 * enlarges.
 */
#include "platform/image/image_fit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/image/image_codec.h"

namespace tr {

void downscaleToFit(Image& img, int maxWidth, int maxHeight) {
  if (img.width <= 0 || img.height <= 0) return;
  const double sx = maxWidth > 0 ? double(maxWidth) / img.width : 1.0;
  const double sy = maxHeight > 0 ? double(maxHeight) / img.height : 1.0;
  const double s = std::min({sx, sy, 1.0});
  if (s >= 1.0) return;
  // A very thin picture could round down to nothing: 4000x10 in a 100x100 box gives s = 0.025 and
  // a height of 0.25, kept as 1.
  const int w = std::max(1, int(std::floor(img.width * s)));
  const int h = std::max(1, int(std::floor(img.height * s)));
  // Each output pixel averages the source pixels its area covers (whole
  // source pixels by column and row span: exact for integer ratios, a box
  // close enough for pictures otherwise).
  std::vector<uint8_t> out(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y) {
    // Neighbouring spans meet without gap or overlap: 5 rows into 2 gives 0 to 2 and 2 to 5, ends
    // excluded. The 64-bit product avoids overflow.
    const int y0 = int(int64_t(y) * img.height / h), y1 = std::max(y0 + 1, int(int64_t(y + 1) * img.height / h));
    for (int x = 0; x < w; ++x) {
      const int x0 = int(int64_t(x) * img.width / w), x1 = std::max(x0 + 1, int(int64_t(x + 1) * img.width / w));
      uint64_t acc[4] = {0, 0, 0, 0};
      for (int yy = y0; yy < y1; ++yy) {
        const uint8_t* row = &img.rgba[(size_t(yy) * size_t(img.width) + size_t(x0)) * 4];
        for (int xx = x0; xx < x1; ++xx, row += 4)
          for (int c = 0; c < 4; ++c) acc[c] += row[c];
      }
      const uint64_t n = uint64_t(y1 - y0) * uint64_t(x1 - x0);
      uint8_t* o = &out[(size_t(y) * size_t(w) + size_t(x)) * 4];
      // Adding n / 2 rounds to nearest: a sum of 10 over 4 pixels gives 12 / 4 = 3.
      for (int c = 0; c < 4; ++c) o[c] = uint8_t((acc[c] + n / 2) / n);
    }
  }
  img.width = w;
  img.height = h;
  img.rgba = std::move(out);
}

bool decodeImageFitting(std::span<const uint8_t> bytes, int maxWidth, int maxHeight, Image& out,
                        std::string* error) {
  Image img;
  if (!decodeImage(bytes, img, error)) return false;
  downscaleToFit(img, maxWidth, maxHeight);
  out = std::move(img);
  return true;
}

}  // namespace tr
