// Fuzz target: the remote settings document, as the game reads it at start
// (the cached copy in the data directory, through the service and its typed
// getters), and the parser's round trip: what it accepts it must write back
// in a form it reads again to the same values.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "platform/net/remote_settings.h"

using namespace tr;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  RemoteValues parsed;
  std::string why;
  if (RemoteSettingsService::parse(text, parsed, &why)) {
    RemoteValues again;
    if (!RemoteSettingsService::parse(RemoteSettingsService::serialize(parsed), again, &why) || again != parsed)
      __builtin_trap();
  } else if (why.empty()) {
    __builtin_trap();  // a refusal says why
  }

  static const std::string dir = fuzz::scratchDir() + "/settings";
  {
    Engine engine(fuzz::engineOptions(fuzz::assetDir()));
    RemoteSettingsOptions o;
    o.cacheDir = dir;
    o.autoStart = false;
    std::filesystem::create_directories(dir);
    RemoteSettingsService& s = installRemoteSettings(engine, o);
    std::ofstream(s.cachePath(), std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(size));
    s.start();
    engine.frame(0.02);
    for (const auto& [key, value] : s.values()) {
      (void)s.getBool(key, false), (void)s.getInt(key, 0), (void)s.getNumber(key, 0), (void)s.getString(key, "");
    }
  }
  return 0;
}
