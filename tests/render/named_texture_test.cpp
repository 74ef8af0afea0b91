// Pictures read by name decode when first used, not when a scene names
// them: their size is known at once, their pixels on the first draw or
// read, and a broken body is reported then, naming the file.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/image/image_codec.h"
#include "platform/render/texture.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

std::string pngText(int w, int h) {
  Texture t(w, h);
  t.fill(Color(1, 0, 0, 1));
  std::vector<uint8_t> out;
  EXPECT_TRUE(t.encodePng(out));
  return std::string(out.begin(), out.end());
}

TEST(NamedTexture, IsDecodedOnFirstUseWithItsSizeKnownBefore) {
  TestEngine t;
  t.writeRaw("textures/red.png", pngText(12, 6));
  auto tex = Texture::named("red");
  ASSERT_NE(tex, nullptr);
  EXPECT_TRUE(tex->decodePending());
  EXPECT_TRUE(tex->rgba.empty()) << "no pixels before the first use";
  EXPECT_EQ(tex->width, 12);
  EXPECT_EQ(tex->height, 6);
  EXPECT_EQ(tex->pixel(3, 3), Color(1, 0, 0, 1)) << "reading a pixel decodes";
  EXPECT_FALSE(tex->decodePending());
  EXPECT_EQ(tex->rgba.size(), size_t(12 * 6 * 4));
  EXPECT_EQ(Texture::named("red"), tex) << "one texture per name";
}

TEST(NamedTexture, ABrokenBodyIsReportedWhenDecodedNamingTheFile) {
  TestEngine t;
  std::string bytes = pngText(32, 32);
  bytes.resize(bytes.size() - 20);  // the header stands, the pixels do not
  t.writeRaw("textures/cut.png", bytes);
  auto tex = Texture::named("cut");
  ASSERT_NE(tex, nullptr);
  LogCapture log;
  EXPECT_FALSE(tex->decode());
  EXPECT_TRUE(log.contains("textures/cut.png", LogLevel::Error));
  EXPECT_TRUE(tex->rgba.empty());
  EXPECT_TRUE(tex->decode()) << "reported once; nothing is left to decode";
}

TEST(NamedTexture, BytesThatAreNoPictureAreRefusedAtOnce) {
  TestEngine t;
  t.writeRaw("textures/junk.png", "not a picture at all");
  std::string error;
  EXPECT_EQ(Texture::named("junk", &error), nullptr);
  EXPECT_NE(error.find("junk.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace tr::test
