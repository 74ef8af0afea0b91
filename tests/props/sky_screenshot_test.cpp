// The level's sky as a player sees it, with "Night" = 1 and with "Desert" = 1:
// in this process through the window renderer on a scene holding the sky
// entry, and as tarmac-run pictures of the level scene itself (skips until
// the level scene holds the sky component).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/prefs/prefs.h"
#include "platform/render/texture.h"
#include "props/level_entries.h"
#include "render/render_fixture.h"
#include "support/run_binary.h"

namespace tr::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Returns the exit code and appends the program's output to `out`, so that a failure can show it.
// The SDL variables let it run without a display or a sound device.
int runBinary(const std::string& args, std::string& out) {
  int rc = 0;
  out += runTarmac("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy", args, rc);
  return rc;
}

// Mean colour of the top eighth of the picture, where the sky is.
Vec4 skyColour(const Texture& pic) {
  Vec4 sum(0);
  // At least one row is read, so a picture less than 8 pixels high does not lead to a division by
  // zero.
  const int rows = std::max(1, pic.height / 8);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < pic.width; x += 4) sum += pic.pixel(x, y);
  // Every fourth pixel of a row is read, which makes the width divided by 4, rounded up: a width
  // of 10 reads x = 0, 4 and 8, and (10 + 3) / 4 is 3.
  return sum / float(rows * ((pic.width + 3) / 4));
}

class SkyFrameTest : public RenderFixture {
 protected:
  // The mean sky colour of a frame drawn by a camera looking up, with `key` = 1.
  Vec3 skyWith(const char* key) {
    std::ifstream in(std::string(TR_ASSET_DIR) + "/skies.json");
    t.writeRaw("skies.json", std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    // The test calls this twice on one engine, so the key of the earlier call must be cleared.
    // Night wins over Desert when both are 1, so a leftover Night would make the second sky equal
    // the first.
    for (const char* k : {"City", "Mountains", "Desert", "Meadows", "Night"}) Prefs::setInt(k, 0);
    Prefs::setInt(key, 1);
    // Supplies a panel and a button for the sky entry's references to resolve to.
    json hud = {{"name", "LevelCanvas"},
                {"components", {{{"type", "Canvas"}}}},
                {"children",
                 {{{"name", "ColorChangePanel"}, {"active", false}, {"components", {{{"type", "RectTransform"}}}}},
                  {{"name", "ColorChangeButton"}, {"components", {{{"type", "RectTransform"}}, {{"type", "Button"}}}}}}}};
    t.writeScene("S", {{"objects", {entries::skyBoxes(), hud, cameraAt({0, 0, 0}, {-60, 0, 0})}}});
    t.setScenes({"S"});
    EXPECT_TRUE(t.engine->scenes().loadNow(0));
    t.frames(2);
    Vec3 sum(0);
    for (int x = 0; x < kW; x += 8)
      for (int y = 0; y < kH / 4; y += 4) sum += Vec3(px(x, y)) / 255.f;
    // The divisor is the number of samples taken: kW / 8 columns by kH / 16 rows, the rows being
    // every fourth one in the top quarter. It is exact as long as kW is a multiple of 8 and kH a
    // multiple of 16.
    return sum / float((kW / 8) * (kH / 16));
  }
};

TEST_P(SkyFrameTest, NightAndDesertShowDifferentSkies) {
  const Vec3 night = skyWith("Night");
  const Vec3 desert = skyWith("Desert");
  EXPECT_GT(glm::distance(night, desert), 0.3f);
  EXPECT_LT(night.r + night.g + night.b, 0.4f) << "a dark night sky";
  EXPECT_GT(desert.r, desert.b) << "a warm desert sky";
}

TEST(SkyScreenshotTest, NightAndDesertLevelsShowDifferentSkies) {
  std::ifstream level(std::string(TR_ASSET_DIR) + "/scenes/Level.json");
  const std::string text((std::istreambuf_iterator<char>(level)), std::istreambuf_iterator<char>());
  ASSERT_NE(text.find("\"ChangeSkyBoxes\""), std::string::npos) << "the level scene must hold ChangeSkyBoxes";

  // The process id keeps test runs at the same time out of each other's folders. Clearing the
  // folder first removes what an earlier process with the same id may have left.
  const fs::path dir = fs::temp_directory_path() / ("tarmac-sky-" + std::to_string(getpid()));
  fs::remove_all(dir);
  Vec4 sky[2];
  const char* keys[2] = {"Night", "Desert"};
  for (int i = 0; i < 2; ++i) {
    // Each key gets its own data folder, so nothing the Night run saves can reach the Desert run.
    const fs::path data = dir / keys[i], png = dir / (std::string(keys[i]) + ".png");
    std::string out;
    const int rc = runBinary("--scene Level --frames 5 --set-int " + std::string(keys[i]) + "=1 --data-dir " +
                                 data.string() + " --screenshot " + png.string(),
                             out);
    // Exit code 2 is taken as having no window renderer and skips the test; another nonzero code
    // fails it. The folder is removed first because GTEST_SKIP returns at once.
    if (rc == 2) {
      fs::remove_all(dir);
      GTEST_SKIP() << "no window renderer: " << out;
    }
    ASSERT_EQ(rc, 0) << out;
    std::ifstream in(png, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Texture pic;
    std::string error;
    ASSERT_TRUE(pic.loadImage(bytes, &error)) << png << ": " << error;
    sky[i] = skyColour(pic);
  }
  // Both pictures have been reduced to a mean colour by now, so the files are no longer needed.
  fs::remove_all(dir);
  EXPECT_GT(glm::distance(Vec3(sky[0]), Vec3(sky[1])), 0.2f);
  EXPECT_LT(sky[0].r + sky[0].g + sky[0].b, sky[1].r + sky[1].g + sky[1].b) << "the night is the darker";
}

INSTANTIATE_TEST_SUITE_P(Contexts, SkyFrameTest, glFlavors(), glFlavorTestName);

}  // namespace
}  // namespace tr::test
