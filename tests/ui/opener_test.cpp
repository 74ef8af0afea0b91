// Opening an address: only http, https and market addresses reach the system
// opener, which gets "--" before the address and is reaped; an address that
// cannot be opened puts one line on screen. The opener here is a stand-in
// `gio` on PATH that records its arguments and exits as the test asks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/engine.h"
#include "platform/os/os.h"
#include "platform/ui/opener_notice.h"
#include "platform/ui/ui_system.h"
#include "support/read_file.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

namespace fs = std::filesystem;

struct AddressCase {
  const char* address;
  bool opens;
};

class OpenableAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(OpenableAddress, OnlyWebAndStoreAddressesOpen) {
  EXPECT_EQ(Os::openableAddress(GetParam().address), GetParam().opens) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenableAddress,
    ::testing::Values(AddressCase{"https://play.google.com/store/apps/details?id=com.example.game", true},
                      AddressCase{"http://127.0.0.1:8080/promo", true}, AddressCase{"HTTPS://example.com", true},
                      AddressCase{"market://details?id=com.example.game", true},
                      AddressCase{"file:///etc/passwd", false}, AddressCase{"javascript:alert(1)", false},
                      AddressCase{"intent://x#Intent;end", false}, AddressCase{"-e https://example.com", false},
                      AddressCase{"--help", false}, AddressCase{"", false}, AddressCase{"example.com", false},
                      AddressCase{"https:///etc/passwd", false}, AddressCase{"https://a.com/\nb", false},
                      AddressCase{"https://", false}));

// A window run (not headless) with a stand-in opener on PATH.
class Opener : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("tarmac-opener-" + std::to_string(getpid()));
    fs::create_directories(dir);
    oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);
    t.engine->addSystem(std::make_unique<OpenerNotice>());
    notice = t.engine->system<OpenerNotice>();
    Os::setHeadless(false);
    Os::clearOpened();
  }
  void TearDown() override {
    Os::setHeadless(true);
    setenv("PATH", oldPath.c_str(), 1);
    fs::remove_all(dir);
  }
  // The stand-in: writes its arguments, one a line, and exits with `code`.
  void opener(int code) {
    const fs::path gio = dir / "gio";
    std::ofstream(gio) << "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" << (dir / "args").string()
                       << "'\nexit " << code << "\n";
    chmod(gio.c_str(), 0755);
  }
  std::string args() const { return readFile(dir / "args"); }
  // Frames (real time passes too, for the child) until the openers are reaped.
  void untilReaped() {
    for (int i = 0; i < 500 && Os::openersRunning() > 0; ++i) {
      usleep(10000);
      t.frames(1);
    }
    t.frames(1);
  }

  TestEngine t;
  OpenerNotice* notice = nullptr;
  fs::path dir;
  std::string oldPath;
};

TEST_F(Opener, TheAddressFollowsTwoDashesAndTheOpenerIsReaped) {
  opener(0);
  const std::string url = "https://example.com/a?b=1&c=2";
  EXPECT_TRUE(Os::openUrl(url));
  untilReaped();
  EXPECT_EQ(Os::openersRunning(), 0u) << "the opener is reaped, no zombie is left";
  EXPECT_EQ(args(), "open\n--\n" + url + "\n");
  EXPECT_FALSE(notice->showing());
}

TEST_F(Opener, AFailedOpenerPutsOneLineOnScreenForAWhile) {
  opener(4);
  EXPECT_TRUE(Os::openUrl("https://example.com/"));
  untilReaped();
  ASSERT_TRUE(notice->showing());
  GameObject* line = UiSystem::findPath(std::string(OpenerNotice::kRootName) + "/Line");
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->activeInHierarchy());
  t.frames(int(OpenerNotice::kSeconds / 0.02) + 5);
  EXPECT_FALSE(notice->showing()) << "the line leaves by itself";
}

TEST_F(Opener, ARefusedAddressNeverReachesTheOpener) {
  opener(0);
  EXPECT_FALSE(Os::openUrl("file:///etc/passwd"));
  t.frames(1);
  EXPECT_TRUE(notice->showing());
  EXPECT_FALSE(fs::exists(dir / "args")) << "no opener started";
  EXPECT_TRUE(Os::openedUrls().empty());
}

}  // namespace
}  // namespace tr::test
