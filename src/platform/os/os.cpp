/*
 * Records every address the game asks to open and, unless headless, starts xdg-open on it. The
 * headless flag and the record belong to the running engine.
 */
#include "platform/core/engine_local.h"
#include "platform/os/os.h"

#include <spawn.h>
#include <sys/wait.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/log_scrub.h"

extern char** environ;

namespace tr {
namespace {
struct OsState {
  // Nothing is launched until setHeadless(false) is called.
  bool headless = true;
  std::vector<std::string> opened;
};
OsState& st() {
  return engineLocal<OsState>();
}
}  // namespace

void Os::setHeadless(bool h) { st().headless = h; }
const std::vector<std::string>& Os::openedUrls() { return st().opened; }
void Os::clearOpened() { st().opened.clear(); }
std::string Os::productName() { return "Tarmac Run"; }

void Os::openUrl(const std::string& url) {
  // Recorded before the headless check, so the list also holds addresses whose launch fails.
  st().opened.push_back(url);
  if (st().headless) {
    // The log gets the scrubbed address, while openedUrls() keeps the full one.
    Log::debug("Os", "open address (headless, not opened): " + scrubAddress(url));
    return;
  }
  // The address is one argument of xdg-open; no shell ever sees it.
  pid_t pid;
  // A std::string because argv needs a writable char pointer, which a literal does not give.
  std::string prog = "xdg-open";
  char* argv[] = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
  int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
  if (rc != 0) {
    Log::warning("Os", "could not start xdg-open for " + scrubAddress(url));
    return;
  }
  // Reap it without blocking the frame for long: xdg-open returns quickly.
  int status = 0;
  waitpid(pid, &status, WNOHANG);
  Log::debug("Os", "opened " + scrubAddress(url));
}

void Os::quit() {
  // Only a request to the engine; without a running engine it does nothing.
  if (Engine* e = Engine::current()) e->requestQuit();
}

}  // namespace tr
