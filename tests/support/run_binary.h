// Runs the real tarmac-run, as a player's shell would, for the tests of the
// program as a whole: extra environment first, then the arguments.
#pragma once
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace tr::test {

// What the program printed (stderr too unless `withStderr` is false); its
// exit code in rc, -1 when it could not be started or did not exit.
// `binary` runs another copy of the program (default: the build's own).
inline std::string runTarmac(const std::string& env, const std::string& args, int& rc, bool withStderr = true,
                             const std::string& binary = TR_RUN_BINARY) {
  const std::string cmd = env + " " + binary + " " + args + (withStderr ? " 2>&1" : " 2>/dev/null");
  FILE* p = popen(cmd.c_str(), "r");
  std::string out;
  char buf[512];
  while (p && fgets(buf, sizeof buf, p)) out += buf;
  const int st = p ? pclose(p) : -1;
  rc = st != -1 && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return out;
}

}  // namespace tr::test
