// The operating system: opening an address in the browser or store, quitting,
// the product name.
//
// Opening: only http, https and market (the store page's own scheme)
// addresses with no white space or control character are handed on; any
// other (a served "file:///etc/passwd", "javascript:", an empty one) is
// refused. An accepted address starts the system opener directly
// (posix_spawn, never a shell): `gio open -- ADDRESS`, else
// `xdg-open ADDRESS` (xdg-open reads "--" as an unknown option; the allow-list
// makes every address start with its scheme, so it can never be taken for an
// option). Headless runs only record the accepted address.
//
// Every opener started is reaped: collectFailures() (called once a frame by
// the UI's OpenerNotice) waits for finished openers without blocking; the
// process exit at the end of a run reaps the rest. An address that could not
// be opened (refused, no opener could start, the opener exited with a
// failure) is returned once by collectFailures(), so the UI can tell the
// player in one line.
#pragma once
#include <string>
#include <vector>

namespace tr {

class Os {
 public:
  // True when the address went to the opener (or, headless, was recorded).
  static bool openUrl(const std::string& url);
  // Whether openUrl would hand this address on (the scheme allow-list).
  static bool openableAddress(const std::string& url);
  static void quit();
  static std::string productName();
  // Addresses opened so far (headless runs record them instead of opening).
  static const std::vector<std::string>& openedUrls();
  static void setHeadless(bool headless);
  static void clearOpened();
  // Reaps finished openers and returns, once each, the addresses that could
  // not be opened since the last call.
  static std::vector<std::string> collectFailures();
  // Openers started and not yet reaped.
  static size_t openersRunning();
};

}  // namespace tr
