// The bounded reader every file the game reads goes through: whatever
// stands at the path (a FIFO with no writer, a device that never ends, a
// directory, a file past the cap) gives one message naming it, at once.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/bounded_read.h"
#include "prefs/pref_test_util.h"

namespace tr {
namespace {
using testing::TempDir;

TEST(BoundedRead, WhatStandsAtThePathDecidesTheAnswer) {
  TempDir dir;
  std::ofstream(dir.file("small")) << "0123456789";
  std::ofstream(dir.file("empty"));
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0644), 0);
  std::filesystem::create_directory(dir.file("folder"));
  std::filesystem::create_symlink(dir.file("small"), dir.file("link"));

  struct Case {
    std::string path;
    size_t cap;
    ReadStatus status;
    std::string bytes, message;
  } cases[] = {
      {dir.file("small"), 10, ReadStatus::Ok, "0123456789", ""},
      {dir.file("empty"), 10, ReadStatus::Ok, "", ""},
      {dir.file("link"), 10, ReadStatus::Ok, "0123456789", ""},  // a link to a regular file is one
      {dir.file("small"), 9, ReadStatus::Refused, "", "'" + dir.file("small") + "' is larger than 9 bytes"},
      {dir.file("fifo"), 10, ReadStatus::Refused, "", "'" + dir.file("fifo") + "' is not a regular file"},
      {dir.file("folder"), 10, ReadStatus::Refused, "", "'" + dir.file("folder") + "' is not a regular file"},
      {"/dev/zero", 1u << 20, ReadStatus::Refused, "", "'/dev/zero' is not a regular file"},
      {dir.file("none"), 10, ReadStatus::Missing, "", "cannot read '" + dir.file("none") + "': No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string out = "before", error;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(readBoundedFile(c.path, c.cap, out, &error), c.status);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));  // a FIFO would block for ever
    EXPECT_EQ(out, c.status == ReadStatus::Ok ? c.bytes : "before") << "left as it was unless read";
    EXPECT_EQ(error, c.message);
  }
}

TEST(BoundedRead, CapsReadInMegabytesSayMegabytes) {
  TempDir dir;
  std::ofstream(dir.file("big")) << std::string((1u << 20) + 1, 'x');
  std::string out, error;
  EXPECT_EQ(readBoundedFile(dir.file("big"), 1u << 20, out, &error), ReadStatus::Refused);
  EXPECT_EQ(error, "'" + dir.file("big") + "' is larger than 1 MB");
  EXPECT_TRUE(readFileBounded(dir.file("big"), 2u << 20, out));
  EXPECT_EQ(out.size(), (1u << 20) + 1);
}

}  // namespace
}  // namespace tr
