// Fuzz target: a remote settings document applied to the ad configuration,
// as --print-ad-config shows it: parsed by the service, handed to its
// listeners (the start-up scene's mapping copies each key into its field),
// then listed. Whatever the document holds, the listing keeps one line per
// field with exactly three TAB-separated columns and no raw control
// character or line separator.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/app.h"
#include "fuzz/fuzz_support.h"
#include "platform/net/remote_settings.h"

using namespace tr;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  return 0;
}

namespace {

void checkListing(const std::string& out) {
  if (out.empty() || out.back() != '\n') __builtin_trap();
  size_t lineStart = 0, tabs = 0;
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c == '\n') {
      if (tabs != 2 || i == lineStart) __builtin_trap();  // a value split a line or added a column
      tabs = 0;
      lineStart = i + 1;
    } else if (c == '\t') {
      ++tabs;
    } else if (c < 0x20 || c == 0x7f) {
      __builtin_trap();
    } else if (c == 0xe2 && i + 2 < out.size() && out[i + 1] == '\x80' && (out[i + 2] == '\xa8' || out[i + 2] == '\xa9')) {
      __builtin_trap();
    } else if (c == 0xc2 && i + 1 < out.size() && out[i + 1] == '\x85') {
      __builtin_trap();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  RemoteValues values;
  if (!RemoteSettingsService::parse(text, values, nullptr)) return 0;  // refused documents reach no field

  Engine engine(fuzz::engineOptions(fuzz::assetDir()));
  RemoteSettingsOptions o;
  o.autoStart = false;
  RemoteSettingsService& service = installRemoteSettings(engine, o);
  if (!engine.scenes().loadBuildList(nullptr) || !engine.scenes().loadNow(0)) __builtin_trap();
  engine.runFrames(1);
  const std::string before = adConfigListing(engine);
  checkListing(before);
  service.deliverForTest(std::move(values), 200);
  engine.runFrames(2);
  const std::string after = adConfigListing(engine);
  checkListing(after);
  if (std::count(before.begin(), before.end(), '\n') != std::count(after.begin(), after.end(), '\n')) __builtin_trap();
  return 0;
}
