/*
 * Checks PNG encoding and decoding, and the refusal of bytes that are no picture. Valid pictures
 * come from encodePng or from the testimg writer and must match byte for byte, since PNG is
 * lossless. Refusals are tested on an image filled beforehand, which shows whether a failed decode
 * changed it. The damaged files are edited copies of one valid 32x32 picture made in SetUp.
 */
#include <gtest/gtest.h>

#include <random>

#include "platform/core/log.h"
#include "platform/image/image_codec.h"
#include "test_images.h"

namespace tr {
namespace {

using testimg::PngSpec;

// Four different bytes make a cleared, resized or partly written output visible to
// expectUntouched.
Image sentinelImage() {
  Image img;
  img.width = 1;
  img.height = 1;
  img.rgba = {1, 2, 3, 4};
  return img;
}

void expectUntouched(const Image& img) {
  EXPECT_EQ(img.width, 1);
  EXPECT_EQ(img.height, 1);
  EXPECT_EQ(img.rgba, (std::vector<uint8_t>{1, 2, 3, 4}));
}

// The same seed gives the same picture, so failures repeat. Noise hardly compresses, which keeps
// the pixel data the bulk of the encoded file.
Image randomImage(int w, int h, unsigned seed) {
  std::mt19937 rng(seed);
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(size_t(w * h * 4));
  for (auto& b : img.rgba) b = uint8_t(rng());
  return img;
}

TEST(PngCodec, EncodeThenDecodeGivesTheSamePixels) {
  // Unequal sides reveal swapped dimensions, and random alpha shows that colours under transparent
  // pixels survive too.
  Image src = randomImage(37, 23, 7);
  std::vector<uint8_t> bytes;
  std::string err;
  ASSERT_TRUE(encodePng(src, bytes, &err)) << err;
  Image back;
  ASSERT_TRUE(decodeImage(bytes, back, &err)) << err;
  EXPECT_EQ(back.width, 37);
  EXPECT_EQ(back.height, 23);
  EXPECT_EQ(back.rgba, src.rgba);
}

TEST(PngCodec, EncodeRefusesInconsistentImages) {
  Image empty;
  Image shortBuffer = randomImage(4, 4, 1);
  // Leaves 63 bytes where 4 * 4 * 4 = 64 are needed.
  shortBuffer.rgba.pop_back();
  for (const Image* img : {&empty, &shortBuffer}) {
    // The 9 must still be there afterwards: a refused encode may not clear or extend the output.
    std::vector<uint8_t> out = {9};
    std::string err;
    EXPECT_FALSE(encodePng(*img, out, &err));
    EXPECT_FALSE(err.empty());
    EXPECT_EQ(out, std::vector<uint8_t>{9});
  }
}

struct PngVariant {
  const char* name;
  PngSpec picture;
  std::vector<uint8_t> expected;  // RGBA
};

PngSpec picture(int w, int h, int type, int depth, std::vector<uint8_t> raw) {
  PngSpec s;
  s.width = w, s.height = h, s.colorType = type, s.bitDepth = depth, s.raw = std::move(raw);
  return s;
}

std::vector<PngVariant> pngVariants() {
  std::vector<PngVariant> v;
  v.push_back({"grey8", picture(3, 1, PNG_COLOR_TYPE_GRAY, 8, {0, 100, 255}),
               {0, 0, 0, 255, 100, 100, 100, 255, 255, 255, 255, 255}});
  // Pixels are read from the highest bit down, giving 1, 0, 1, 0, and are stretched from 0..1 to
  // 0..255. The low four bits only fill up the byte.
  v.push_back({"grey1", picture(4, 1, PNG_COLOR_TYPE_GRAY, 1, {0b10100000}),
               {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255, 0, 0, 0, 255}});
  v.push_back({"greyAlpha8", picture(2, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {10, 20, 30, 40}),
               {10, 10, 10, 20, 30, 30, 30, 40}});
  // Samples are stored high byte first, and that byte is the expected result: 0x1234 gives 0x12.
  v.push_back({"grey16", picture(2, 1, PNG_COLOR_TYPE_GRAY, 16, {0x12, 0x34, 0xAB, 0xCD}),
               {0x12, 0x12, 0x12, 255, 0xAB, 0xAB, 0xAB, 255}});
  v.push_back({"rgb16", picture(1, 1, PNG_COLOR_TYPE_RGB, 16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}),
               {0x12, 0x56, 0x9A, 255}});
  v.push_back({"rgba16", picture(1, 1, PNG_COLOR_TYPE_RGB_ALPHA, 16, {1, 2, 3, 4, 5, 6, 7, 8}), {1, 3, 5, 7}});
  {
    PngVariant p{"palette8Alpha", picture(3, 1, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2}),
                 {255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255}};
    p.picture.palette = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    // Two alpha values serve three palette entries; PNG treats the entries left over as opaque,
    // hence 255 for the third pixel.
    p.picture.paletteAlpha = {0, 128};
    v.push_back(p);
  }
  {
    // Each byte holds two indices, high half first, so 0x01 and 0x21 read as 0, 1, 2, 1.
    PngVariant p{"palette4", picture(4, 1, PNG_COLOR_TYPE_PALETTE, 4, {0x01, 0x21}),
                 {10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 40, 50, 60, 255}};
    p.picture.palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    v.push_back(p);
  }
  {
    PngVariant p{"rgbColourKey", picture(2, 1, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}),
                 {1, 2, 3, 0, 4, 5, 6, 255}};
    p.picture.colorKey = true;
    // The key equals the first pixel, which becomes transparent but keeps its colour; the second
    // does not match and stays opaque.
    p.picture.key.red = 1, p.picture.key.green = 2, p.picture.key.blue = 3;
    v.push_back(p);
  }
  {
    // Interlacing works on 8x8 tiles, so a side of 9 leaves a one-pixel remainder for the passes
    // to place correctly.
    PngVariant p{"rgbInterlaced", picture(9, 9, PNG_COLOR_TYPE_RGB, 8, testimg::gradient(9, 9, 3)), {}};
    p.picture.interlaced = true;
    for (size_t i = 0; i < p.picture.raw.size(); i += 3)
      p.expected.insert(p.expected.end(), {p.picture.raw[i], p.picture.raw[i + 1], p.picture.raw[i + 2], 255});
    v.push_back(p);
  }
  return v;
}

TEST(PngCodec, DecodesEveryColourTypeToRgba8) {
  for (const PngVariant& c : pngVariants()) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bytes = testimg::writePng(c.picture);
    Image img;
    std::string err;
    ASSERT_TRUE(decodeImage(bytes, img, &err)) << err;
    EXPECT_EQ(img.width, c.picture.width);
    EXPECT_EQ(img.height, c.picture.height);
    EXPECT_EQ(img.rgba, c.expected);
  }
}

class PngHostileInput : public ::testing::Test {
 protected:
  void SetUp() override {
    Image src = randomImage(32, 32, 3);
    std::string err;
    ASSERT_TRUE(encodePng(src, valid_, &err)) << err;
  }
  // Decoding must fail, explain itself and leave the output alone.
  void expectRejected(std::span<const uint8_t> bytes, std::string* errOut = nullptr) {
    Image out = sentinelImage();
    std::string err;
    EXPECT_FALSE(decodeImage(bytes, out, &err));
    EXPECT_FALSE(err.empty());
    expectUntouched(out);
    // Lets a caller check which stage refused the data.
    if (errOut) *errOut = err;
  }
  std::vector<uint8_t> valid_;
};

TEST_F(PngHostileInput, TruncationAtAnyPointIsRejected) {
  const size_t n = valid_.size();
  struct Cut {
    const char* where;
    size_t keep;
  };
  // The signature takes 8 bytes and the IHDR chunk 4 + 4 + 13 + 4 = 25, so the header ends at 33.
  // IEND is 12 bytes long: n - 12 drops it whole, and n - 1 loses only the last byte of its
  // checksum.
  const Cut cuts[] = {{"inside the signature", 5},  {"right after the signature", 8}, {"inside IHDR", 20},
                      {"after IHDR", 33},            {"inside IDAT", n / 2},           {"before IEND", n - 12},
                      {"inside the IEND crc", n - 1}};
  for (const Cut& c : cuts) {
    SCOPED_TRACE(c.where);
    expectRejected(std::span(valid_).first(c.keep));
  }
}

TEST_F(PngHostileInput, AbsurdDeclaredSizeIsRejectedAtTheHeader) {
  struct Case {
    const char* name;
    uint32_t w, h;
  };
  // The last case passes the side limit but would need 8192 * 8192 * 4 bytes, 256 MiB, which so
  // small a file cannot hold.
  const Case cases[] = {{"beyond any sane side", 100000, 100000},
                        {"one past the side cap", 8193, 16},
                        {"within caps but more than the data holds", 8192, 8192}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> patched = valid_;
    // The checksum is recomputed so that the declared size, not a CRC mismatch, causes the
    // refusal.
    testimg::patchPngSize(patched, c.w, c.h, true);
    std::string err;
    expectRejected(patched, &err);
    // Header-stage messages, not a failure found while reading pixel data.
    EXPECT_TRUE(err.find("exceeds") != std::string::npos || err.find("more than the data") != std::string::npos)
        << err;
  }
}

TEST_F(PngHostileInput, HeaderPatchedWithoutFixingItsCrcIsRejected) {
  std::vector<uint8_t> patched = valid_;
  // 16x16 is well inside the size limits, so those cannot be the reason for the refusal; the stale
  // checksum is.
  testimg::patchPngSize(patched, 16, 16, false);
  expectRejected(patched);
}

TEST_F(PngHostileInput, RandomByteFlipsNeverCrash) {
  std::mt19937 rng(42);
  int decoded = 0;
  for (int i = 0; i < 300; ++i) {
    std::vector<uint8_t> bytes = valid_;
    int flips = 1 + int(rng() % 8);
    // Flips start after the 8-byte signature, so the data is still taken for a PNG and the damage
    // reaches its chunks.
    for (int f = 0; f < flips; ++f) bytes[8 + rng() % (bytes.size() - 8)] ^= uint8_t(1 + rng() % 255);
    Image out;
    std::string err;
    if (decodeImage(bytes, out, &err)) {
      ++decoded;
      EXPECT_EQ(out.rgba.size(), size_t(out.width) * size_t(out.height) * 4);
    } else {
      EXPECT_FALSE(err.empty());
    }
  }
  EXPECT_LT(decoded, 300);  // CRCs catch nearly every flip
}

TEST(ImageCodec, GarbageAndEmptyInputAreRejected) {
  std::mt19937 rng(5);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases = {{"zero bytes", {}}, {"one byte", {0x89}}, {"text", {'h', 'e', 'l', 'l', 'o'}}};
  for (size_t len : {16u, 1000u, 100000u}) {
    std::vector<uint8_t> noise(len);
    for (auto& b : noise) b = uint8_t(rng());
    cases.push_back({"noise", noise});
    // A genuine signature carries the noise past format detection, so the PNG decoder meets it as
    // the first chunk; the JPEG start below does the same for the other decoder.
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.insert(png.end(), noise.begin(), noise.end());
    cases.push_back({"PNG signature then noise", png});
    std::vector<uint8_t> jpeg = {0xFF, 0xD8, 0xFF};
    jpeg.insert(jpeg.end(), noise.begin(), noise.end());
    cases.push_back({"JPEG start then noise", jpeg});
  }
  for (const Case& c : cases) {
    // Several cases share a name, so the length tells them apart, as in "noise / 27" or "noise /
    // 16".
    SCOPED_TRACE(std::string(c.name) + " / " + std::to_string(c.bytes.size()));
    Image out = sentinelImage();
    std::string err;
    EXPECT_FALSE(decodeImage(c.bytes, out, &err));
    EXPECT_FALSE(err.empty());
    expectUntouched(out);
  }
}

TEST(ImageCodec, FailureNamesItsOriginInTheLog) {
  // The capture has to exist before the decode whose message it should hold.
  LogCapture log;
  Image out;
  const uint8_t junk[] = {1, 2, 3};
  // No error string is passed, so the log is the only place where the reason and the given name
  // can appear.
  EXPECT_FALSE(decodeImage(junk, out, nullptr, "textures/road.png"));
  EXPECT_TRUE(log.contains("textures/road.png", LogLevel::Error));
  EXPECT_TRUE(log.contains("not a PNG or JPEG"));
}

}  // namespace
}  // namespace tr
