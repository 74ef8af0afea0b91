// Pictures decoded into a box: kept as sent when they fit, otherwise the
// largest size of the same shape that fits, each pixel the average of the
// ones it covers; broken bytes leave the output untouched.
#include <gtest/gtest.h>

#include "platform/image/image_codec.h"
#include "platform/image/image_fit.h"

namespace tr::test {
namespace {

// Left half black, right half white, opaque.
Image halves(int w, int h) {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(size_t(w) * size_t(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
      p[0] = p[1] = p[2] = x < w / 2 ? 0 : 255;
      p[3] = 255;
    }
  return img;
}

std::vector<uint8_t> png(const Image& img) {
  std::vector<uint8_t> out;
  EXPECT_TRUE(encodePng(img, out, nullptr));
  return out;
}

struct FitCase {
  int w, h, boxW, boxH;
  int outW, outH;
};
class ImageFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(ImageFit, KeepsTheShapeWithinTheBox) {
  const FitCase& c = GetParam();
  Image out;
  std::string error;
  ASSERT_TRUE(decodeImageFitting(png(halves(c.w, c.h)), c.boxW, c.boxH, out, &error)) << error;
  EXPECT_EQ(out.width, c.outW);
  EXPECT_EQ(out.height, c.outH);
  EXPECT_EQ(out.rgba.size(), size_t(c.outW) * size_t(c.outH) * 4);
}

INSTANTIATE_TEST_SUITE_P(Boxes, ImageFit,
                         ::testing::Values(FitCase{64, 32, 100, 100, 64, 32},   // fits: as sent
                                           FitCase{400, 200, 100, 100, 100, 50},  // width bounds
                                           FitCase{200, 400, 100, 100, 50, 100},  // height bounds
                                           FitCase{1024, 1024, 384, 60, 60, 60},  // the narrow side wins
                                           FitCase{1000, 10, 0, 5, 500, 5},       // only the height bounded
                                           FitCase{3000, 1, 10, 10, 10, 1}));     // never below one pixel

TEST(ImageFitPixels, EachPixelAveragesTheAreaItCovers) {
  Image img = halves(8, 4);
  downscaleToFit(img, 2, 2);  // each output pixel covers a 4x4 block of one half
  ASSERT_EQ(img.width, 2);
  ASSERT_EQ(img.height, 1);
  EXPECT_EQ(img.rgba[0], 0);
  EXPECT_EQ(img.rgba[4], 255);
  Image odd = halves(4, 1);
  downscaleToFit(odd, 1, 1);  // black and white halves: mid grey
  EXPECT_EQ(odd.rgba[0], 128);
  EXPECT_EQ(odd.rgba[3], 255);
}

TEST(ImageFitPixels, BrokenBytesLeaveTheOutputUntouched) {
  Image out = halves(2, 2);
  std::vector<uint8_t> bytes = png(halves(64, 64));
  bytes.resize(bytes.size() / 2);
  std::string error;
  EXPECT_FALSE(decodeImageFitting(bytes, 8, 8, out, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(out.width, 2);
}

}  // namespace
}  // namespace tr::test
