/*
 * Parses the command line, then exits with 2 on a parse error, 0 after help, or runApp's result.
 */
#include <cstdio>

#include "app/app.h"
#include "app/cli.h"

int main(int argc, char** argv) {
  tr::CliOptions options;
  std::string error;
  if (!tr::parseCli(argc, argv, options, error)) {
    std::fprintf(stderr, "tarmac-run: %s\n", error.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(tr::cliUsage(), stdout);
    return 0;
  }
  return tr::runApp(options);
}
