/*
 * Checks JPEG decoding to RGBA with pictures built at run time by the testimg helpers. Valid
 * pictures are compared by average error because the format is lossy. Wrong sizes and truncation
 * must be refused with a message, while random flips may also decode, provided the buffer matches
 * the reported size. These damaged inputs are edited copies of one 64x48 file made in SetUp.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "platform/image/image_codec.h"
#include "test_images.h"

namespace tr {
namespace {

using testimg::JpegSpec;

JpegSpec colourSpec(int w, int h) {
  JpegSpec s;
  s.width = w, s.height = h;
  s.pixels = testimg::gradient(w, h, 3);
  return s;
}

// Mean absolute difference per channel between decoded RGBA and the source.
double meanChannelError(const Image& img, const std::vector<uint8_t>& src, int components) {
  long sum = 0;
  for (size_t p = 0; p < size_t(img.width * img.height); ++p)
    for (int c = 0; c < 3; ++c) {
      // A grey source has one value per pixel, which all three channels are compared with. For
      // pixel 2, grey reads src[2], and channel 1 of RGB reads src[7].
      int expected = src[p * size_t(components) + size_t(components == 1 ? 0 : c)];
      sum += std::abs(int(img.rgba[p * 4 + size_t(c)]) - expected);
    }
  return double(sum) / double(img.width * img.height * 3);
}

TEST(JpegCodec, DecodesCloseToTheSource) {
  struct Case {
    const char* name;
    JpegSpec picture;
  };
  JpegSpec progressive = colourSpec(40, 30);
  progressive.progressive = true;
  JpegSpec grey;
  grey.width = 33, grey.height = 17, grey.components = 1, grey.colorSpace = JCS_GRAYSCALE;
  grey.pixels = testimg::gradient(33, 17, 1);
  const Case cases[] = {{"baseline colour", colourSpec(64, 48)}, {"progressive colour", progressive},
                        {"greyscale", grey}, {"size off the block grid", colourSpec(67, 35)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = testimg::writeJpeg(c.picture);
    Image img;
    std::string err;
    ASSERT_TRUE(decodeImage(bytes, img, &err)) << err;
    // The sizes are asserted first because meanChannelError indexes the source by the decoded
    // size.
    ASSERT_EQ(img.width, c.picture.width);
    ASSERT_EQ(img.height, c.picture.height);
    ASSERT_EQ(img.rgba.size(), size_t(img.width * img.height * 4));
    // Four levels out of 255 leave room for the losses of quality 95 and reduced colour
    // resolution.
    EXPECT_LE(meanChannelError(img, c.picture.pixels, c.picture.components), 4.0);
    // JPEG carries no alpha, so each pixel must come out opaque.
    for (size_t i = 3; i < img.rgba.size(); i += 4) ASSERT_EQ(img.rgba[i], 255);
  }
}

TEST(JpegCodec, CmykIsRefused) {
  JpegSpec cmyk;
  cmyk.width = 8, cmyk.height = 8, cmyk.components = 4, cmyk.colorSpace = JCS_CMYK;
  cmyk.pixels.assign(8 * 8 * 4, 100);
  std::vector<uint8_t> bytes = testimg::writeJpeg(cmyk);
  Image img;
  std::string err;
  EXPECT_FALSE(decodeImage(bytes, img, &err));
  // Looking for the name in the message shows that the colour format caused the refusal, not some
  // other failure.
  EXPECT_NE(err.find("CMYK"), std::string::npos) << err;
  EXPECT_TRUE(img.rgba.empty());
}

class JpegHostileInput : public ::testing::Test {
 protected:
  void SetUp() override {
    valid_ = testimg::writeJpeg(colourSpec(64, 48));
    sof_ = testimg::jpegSofSizeOffset(valid_);
    // 0 means no frame header was found, and withSize would then overwrite the start of the file.
    ASSERT_NE(sof_, 0u);
  }
  std::vector<uint8_t> withSize(uint16_t w, uint16_t h) const {
    std::vector<uint8_t> b = valid_;
    // The frame header stores height before width, each as 16 bits with the high byte first: 640
    // becomes 02 80.
    b[sof_] = uint8_t(h >> 8), b[sof_ + 1] = uint8_t(h);
    b[sof_ + 2] = uint8_t(w >> 8), b[sof_ + 3] = uint8_t(w);
    return b;
  }
  std::vector<uint8_t> valid_;
  size_t sof_ = 0;
};

// The header promises more picture than the entropy data holds. The decoder
// must never read past the buffer (the sanitizers watch) and, because the
// data runs out, must refuse instead of padding.
TEST_F(JpegHostileInput, HeaderThatLiesAboutItsSizeIsRejected) {
  struct Case {
    const char* name;
    uint16_t w, h;
  };
  const Case cases[] = {{"taller", 64, 48 * 4},     {"wider", 64 * 4, 48},          {"both", 640, 480},
                        {"huge", 65535, 65535},     {"over the side cap", 8200, 8}, {"zero height", 64, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = withSize(c.w, c.h);
    Image img;
    std::string err;
    EXPECT_FALSE(decodeImage(bytes, img, &err));
    EXPECT_FALSE(err.empty());
    EXPECT_TRUE(img.rgba.empty());
  }
}

TEST_F(JpegHostileInput, TruncationIsRejected) {
  // The cuts fall just after the start marker, before the frame header, between height and width,
  // at half the file, and before the two-byte end marker.
  for (size_t keep : {size_t(3), size_t(20), sof_ + 2, valid_.size() / 2, valid_.size() - 2}) {
    SCOPED_TRACE(keep);
    Image img;
    std::string err;
    EXPECT_FALSE(decodeImage(std::span(valid_).first(keep), img, &err));
    EXPECT_FALSE(err.empty());
  }
}

TEST_F(JpegHostileInput, RandomByteFlipsNeverCrash) {
  std::mt19937 rng(99);
  for (int i = 0; i < 300; ++i) {
    std::vector<uint8_t> bytes = valid_;
    int flips = 1 + int(rng() % 6);
    // The first three bytes stay intact so that the data is still taken for a JPEG. The mask runs
    // from 1 to 255, so no single flip leaves its byte unchanged.
    for (int f = 0; f < flips; ++f) bytes[3 + rng() % (bytes.size() - 3)] ^= uint8_t(1 + rng() % 255);
    Image img;
    std::string err;
    // JPEG has no checksum over its data, so a flipped file may still decode; either outcome is
    // accepted if it is consistent.
    if (decodeImage(bytes, img, &err))
      EXPECT_EQ(img.rgba.size(), size_t(img.width) * size_t(img.height) * 4);
    else
      EXPECT_FALSE(err.empty());
  }
}

}  // namespace
}  // namespace tr
