// tarmac-run with and without a display: the one-line refusal without one,
// and a screenshot of a real scene on the off-screen driver.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/gfx/window.h"
#include "platform/render/texture.h"
#include "support/run_binary.h"

namespace tr {
namespace {

using test::runTarmac;

std::filesystem::path tempDir(const char* tag) {
  auto dir = std::filesystem::temp_directory_path() / (std::string("tarmac-") + tag + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

struct NoDisplayCase {
  const char* name;
  const char* env;
};
void PrintTo(const NoDisplayCase& c, std::ostream* os) { *os << c.name; }

class RunWithoutDisplay : public ::testing::TestWithParam<NoDisplayCase> {};

TEST_P(RunWithoutDisplay, SaysWhatWorksInOneLineAndExits2) {
  const auto dir = tempDir("nodisplay");
  int rc = 0;
  const std::string out = runTarmac(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + GetParam().env,
                              "--frames 1 --data-dir " + dir.string(), rc);
  EXPECT_EQ(rc, 2) << out;
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line: " << out;
  EXPECT_NE(out.find("--headless"), std::string::npos) << out;
  EXPECT_NE(out.find("--screenshot"), std::string::npos) << out;
  EXPECT_NE(out.find("SDL_VIDEODRIVER=offscreen"), std::string::npos) << out;
  std::filesystem::remove_all(dir);
}

// Without a screen and without a driver asked for, SDL would fall back to
// its off-screen driver: a window nobody sees is refused too.
INSTANTIATE_TEST_SUITE_P(Drivers, RunWithoutDisplay,
                         ::testing::Values(NoDisplayCase{"X11", "SDL_VIDEODRIVER=x11"},
                                           // (A runtime dir keeps the Wayland probe quiet.)
                                           NoDisplayCase{"NoneAskedFor", "XDG_RUNTIME_DIR=/tmp"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RunBinary, ScreenshotOfTheStartSceneOnTheOffscreenDriver) {
  {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    std::string why;
    if (!Window::create("probe", 16, 16, false, false, true, &why)) {
      GTEST_SKIP() << "no GL context available: " << why;
    }
  }
  const auto dir = tempDir("shot");
  const auto png = dir / "out.png";
  int rc = 0;
  const std::string out = runTarmac("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                              "--scene 0 --frames 3 --data-dir " + dir.string() + " --screenshot " + png.string(), rc);
  ASSERT_EQ(rc, 0) << out;
  std::ifstream in(png, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Texture shot;
  std::string error;
  ASSERT_TRUE(shot.loadImage(bytes, &error)) << error;
  EXPECT_EQ(shot.width, 1280);
  EXPECT_EQ(shot.height, 720);
  EXPECT_EQ(shot.pixel(0, 0).a, 1.0f) << "screenshots are opaque";
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tr
