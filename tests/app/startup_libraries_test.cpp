// What a start maps: a headless run that never goes online does not load
// libcurl (nor the TLS, Kerberos and LDAP libraries under it); the first
// transfer loads it (the remote settings and image request tests fetch over
// a loopback server).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/run_binary.h"

namespace tr {
namespace {
namespace fs = std::filesystem;

TEST(StartupLibraries, AHeadlessStartLoadsNoNetworkLibrary) {
  const fs::path data = fs::temp_directory_path() / ("tr-startlibs-" + std::to_string(getpid()));
  fs::remove_all(data);
  fs::create_directories(data);
  int rc = -1;
  // The dynamic linker names every library it opens ("file=libSDL2-2.0.so.0 ...").
  const std::string out = test::runTarmac("SDL_AUDIODRIVER=dummy LD_DEBUG=files",
                                          "--headless --frames 2 --data-dir " + data.string(), rc);
  fs::remove_all(data);
  EXPECT_EQ(rc, 0) << out;
  ASSERT_NE(out.find("file=libSDL2"), std::string::npos) << "the linker's list was not printed:\n" << out.substr(0, 2000);
  for (const char* lib : {"file=libcurl", "file=libssl", "file=libgnutls", "file=libldap", "file=libkrb5"})
    EXPECT_EQ(out.find(lib), std::string::npos) << lib << " was loaded";
}

}  // namespace
}  // namespace tr
