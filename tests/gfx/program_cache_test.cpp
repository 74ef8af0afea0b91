// Linked programs kept between runs: a second device starts from the files
// the first wrote and draws the same pixels; files that are corrupt,
// truncated or made for another key are ignored and written again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "gfx_fixture.h"

namespace tr::test {
namespace {

namespace fs = std::filesystem;

class ProgramCacheBase : public GfxFixtureOn {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tr-programs-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    GfxFixtureOn::SetUp();
  }
  void TearDown() override {
    GfxFixtureOn::TearDown();
    fs::remove_all(dir_);
  }
  // A fresh device on the cache folder (the window's context stays).
  void restart() {
    device_.reset();
    device_ = std::make_unique<GfxDevice>();
    std::string error;
    ASSERT_TRUE(device_->init(&error, dir_.string())) << error;
    device_->beginFrame(window_->width(), window_->height());
  }
  std::vector<fs::path> files() const {
    std::vector<fs::path> out;
    if (fs::exists(dir_))
      for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }
  // A red square on blue, drawn with the UI program; true when it shows.
  bool drawsRightly() {
    TargetHandle target = device_->createTarget(16, 16, false);
    device_->clear(target, glm::vec4(0, 0, 1, 1));
    UiDraw ui;
    UiQuad q;
    q.corners[0] = {2, 2};
    q.corners[1] = {8, 2};
    q.corners[2] = {8, 8};
    q.corners[3] = {2, 8};
    q.color = glm::vec4(1, 0, 0, 1);
    ui.quads.push_back(q);
    device_->renderUi(ui, target, 16, 16);
    std::vector<uint8_t> pixels;
    EXPECT_TRUE(device_->readPixels(target, 0, 0, 16, 16, pixels));
    readWidth_ = 16;
    const bool ok = colorNear(at(pixels, 4, 4), glm::vec3(1, 0, 0), 0) && colorNear(at(pixels, 12, 12), glm::vec3(0, 0, 1), 0);
    device_->destroyTarget(target);
    return ok;
  }
  fs::path dir_;
};
using ProgramCacheTest = EachContext<ProgramCacheBase>;
INSTANTIATE_TEST_SUITE_P(Contexts, ProgramCacheTest, glFlavors(), glFlavorTestName);

TEST_P(ProgramCacheTest, ALaterStartUsesTheSavedProgramsAndDrawsTheSame) {
  ASSERT_NO_FATAL_FAILURE(restart());
  const auto saved = files();
  ASSERT_EQ(saved.size(), 4u) << "mesh, sky, particle and UI programs";
  std::vector<fs::file_time_type> times;
  for (const auto& f : saved) times.push_back(fs::last_write_time(f));
  EXPECT_TRUE(drawsRightly());
  ASSERT_NO_FATAL_FAILURE(restart());
  EXPECT_TRUE(drawsRightly());
  const auto again = files();
  ASSERT_EQ(again.size(), 4u);
  for (size_t i = 0; i < saved.size(); ++i)
    EXPECT_EQ(fs::last_write_time(saved[i]), times[i]) << "a program loaded from the cache is not saved again";
}

struct Damage {
  const char* name;
  void (*apply)(const fs::path&);
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }
class DamagedProgramCache : public EachContextAndCase<ProgramCacheBase, Damage> {};

TEST_P(DamagedProgramCache, IsIgnoredAndWrittenAgain) {
  ASSERT_NO_FATAL_FAILURE(restart());
  ASSERT_EQ(files().size(), 4u);
  std::vector<uintmax_t> sizes;
  for (const auto& f : files()) {
    sizes.push_back(fs::file_size(f));
    param().apply(f);
  }
  ASSERT_NO_FATAL_FAILURE(restart());
  EXPECT_TRUE(drawsRightly());
  const auto after = files();
  ASSERT_EQ(after.size(), 4u) << "no temporary file is left";
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(fs::file_size(after[i]), sizes[i]) << after[i];
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedProgramCache,
    ::testing::Combine(glFlavors(), ::testing::Values(
        Damage{"Truncated", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
        Damage{"Empty", [](const fs::path& p) { fs::resize_file(p, 0); }},
        Damage{"BinaryScrambled",
               [](const fs::path& p) {
                 // The key stays, the driver's bytes after it are garbage.
                 std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
                 f.seekp(std::streamoff(fs::file_size(p) - 64));
                 for (int i = 0; i < 64; ++i) f.put(char(0x5a ^ i));
               }},
        Damage{"AnotherKey",
               [](const fs::path& p) {
                 // Made by another driver or for other sources: same length, one key byte changed.
                 std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
                 f.seekp(12);
                 f.put('#');
               }})),
    [](const auto& info) { return caseOnContextName(info); });

}  // namespace
}  // namespace tr::test
