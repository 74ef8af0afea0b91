// The operating system: opening an address in the browser or store, quitting,
// the product name. Opening starts `xdg-open` with the address as a single
// argument (posix_spawn, never a shell); headless runs only record it.
#pragma once
#include <string>
#include <vector>

namespace tr {

class Os {
 public:
  static void openUrl(const std::string& url);
  static void quit();
  static std::string productName();
  // Addresses opened so far (headless runs record them instead of opening).
  static const std::vector<std::string>& openedUrls();
  static void setHeadless(bool headless);
  static void clearOpened();
};

}  // namespace tr
