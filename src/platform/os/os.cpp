#include "platform/core/engine_local.h"
#include "platform/os/os.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/log_scrub.h"

extern char** environ;

namespace tr {
namespace {

struct Opener {
  pid_t pid;
  std::string url;
};

struct OsState {
  bool headless = true;
  std::vector<std::string> opened;
  std::vector<Opener> running;
  std::vector<std::string> failed;
  ~OsState() {
    // An engine ends: reap what has finished; the rest are reaped by the
    // process exit (or by init once we are gone).
    for (auto& o : running) waitpid(o.pid, nullptr, WNOHANG);
  }
};
OsState& st() {
  return engineLocal<OsState>();
}

std::string lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Starts `argv[0]` with `argv`; the child's pid, or -1 when it could not start.
pid_t spawn(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  return pid;
}

}  // namespace

void Os::setHeadless(bool h) { st().headless = h; }
const std::vector<std::string>& Os::openedUrls() { return st().opened; }
void Os::clearOpened() { st().opened.clear(); }
std::string Os::productName() { return "Tarmac Run"; }
size_t Os::openersRunning() { return st().running.size(); }

bool Os::openableAddress(const std::string& url) {
  if (url.empty()) return false;
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7f) return false;
  size_t colon = url.find(':');
  if (colon == std::string::npos) return false;
  const std::string scheme = lower(url.substr(0, colon));
  const std::string rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https")
    return rest.size() > 2 && rest.compare(0, 2, "//") == 0 && rest[2] != '/';
  if (scheme == "market") return rest.size() > 2 && rest.compare(0, 2, "//") == 0;
  return false;
}

bool Os::openUrl(const std::string& url) {
  OsState& s = st();
  if (!openableAddress(url)) {
    Log::warning("Os", "not opened: '" + scrubAddress(url) + "' is not an http, https or market address");
    s.failed.push_back(url);
    return false;
  }
  s.opened.push_back(url);
  if (s.headless) {
    Log::debug("Os", "open address (headless, not opened): " + scrubAddress(url));
    return true;
  }
  pid_t pid = spawn({"gio", "open", "--", url});
  if (pid < 0) pid = spawn({"xdg-open", url});
  if (pid < 0) {
    Log::warning("Os", "could not start an opener (gio, xdg-open) for " + scrubAddress(url));
    s.failed.push_back(url);
    return false;
  }
  s.running.push_back({pid, url});
  Log::debug("Os", "opened " + scrubAddress(url));
  return true;
}

std::vector<std::string> Os::collectFailures() {
  OsState& s = st();
  std::erase_if(s.running, [&](const Opener& o) {
    int status = 0;
    pid_t r = waitpid(o.pid, &status, WNOHANG);
    if (r == 0) return false;  // still running
    if (r < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      Log::warning("Os", "the opener could not open " + scrubAddress(o.url));
      s.failed.push_back(o.url);
    }
    return true;
  });
  return std::exchange(s.failed, {});
}

void Os::quit() {
  if (Engine* e = Engine::current()) e->requestQuit();
}

}  // namespace tr
