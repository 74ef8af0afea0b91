// What a start maps: a headless run that never goes online does not load
// libcurl (nor the TLS, Kerberos and LDAP libraries under it); the first
// transfer loads it (the remote settings and image request tests fetch over
// a loopback server). Nor does it load SDL, or the GL, X11, Wayland, DRM and
// sound libraries under it; the first window or audio device does (every
// test on real pixels opens one).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/run_binary.h"

namespace tr {
namespace {
namespace fs = std::filesystem;

TEST(StartupLibraries, AHeadlessStartLoadsNoNetworkWindowOrSoundLibrary) {
  const fs::path data = fs::temp_directory_path() / ("tr-startlibs-" + std::to_string(getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  int rc = -1;
  // The dynamic linker names every library it opens ("file=libBulletDynamics.so.3.24 ...").
  const std::string out = test::runTarmac("SDL_AUDIODRIVER=dummy LD_DEBUG=files",
                                          "--headless --frames 2 --data-dir " + data.string(), rc);
  fs::remove_all(data);
  EXPECT_EQ(rc, 0) << out;
  ASSERT_NE(out.find("file=libBulletDynamics"), std::string::npos) << "the linker's list was not printed:\n"
                                                                    << out.substr(0, 2000);
  for (const char* lib : {"file=libcurl", "file=libssl", "file=libgnutls", "file=libldap", "file=libkrb5",
                          "file=libSDL2", "file=libGL", "file=libEGL", "file=libX11", "file=libxcb", "file=libwayland",
                          "file=libdrm", "file=libgbm", "file=libasound", "file=libpulse"})
    EXPECT_EQ(out.find(lib), std::string::npos) << lib << " was loaded";
}

}  // namespace
}  // namespace tr
