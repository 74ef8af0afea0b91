// Window and display probing. Probes with another video driver run in a
// forked child so SDL's process-wide video state stays untouched here.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/gfx/window.h"

namespace tr {
namespace {

// Runs `probe` in a child with SDL_VIDEODRIVER=x11 and no DISPLAY; returns
// the child's exit code (-1 if it crashed) and the text it reported.
int runWithoutDisplay(bool (*probe)(std::string*), std::string* text) {
  int fds[2];
  if (pipe(fds) != 0) return -2;
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    std::string why;
    const bool ok = probe(&why);
    const ssize_t written = write(fds[1], why.data(), why.size());
    (void)written;
    close(fds[1]);
    _exit(ok ? 1 : 0);
  }
  close(fds[1]);
  char buffer[512];
  ssize_t n;
  while ((n = read(fds[0], buffer, sizeof buffer)) > 0) text->append(buffer, size_t(n));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DisplayProbe, ReportsNoDisplayForX11WithoutDisplay) {
  std::string why;
  const int code = runWithoutDisplay(displayAvailable, &why);
  EXPECT_EQ(code, 0) << "child crashed (-1) or claimed a display (1)";
  EXPECT_NE(why.find("no display"), std::string::npos) << why;
  EXPECT_NE(why.find("x11"), std::string::npos) << why;
}

TEST(DisplayProbe, WindowCreationFailsCleanlyWithoutDisplay) {
  std::string why;
  const int code = runWithoutDisplay(
      [](std::string* error) { return Window::create("probe", 64, 64, false, false, true, error) != nullptr; },
      &why);
  EXPECT_EQ(code, 0);
  EXPECT_NE(why.find("x11"), std::string::npos) << why;
}

TEST(DisplayProbe, OffscreenDriverIsAvailable) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (std::strcmp(std::getenv("SDL_VIDEODRIVER"), "offscreen") != 0) GTEST_SKIP() << "another driver was chosen";
  std::string why;
  EXPECT_TRUE(displayAvailable(&why)) << why;
  // The probe shuts video down again, so it can be repeated.
  EXPECT_TRUE(displayAvailable(&why)) << why;
}

}  // namespace
}  // namespace tr
