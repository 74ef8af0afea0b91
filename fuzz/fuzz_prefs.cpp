// Fuzz target: the preference store opened on arbitrary bytes as its
// prefs.db. Whatever the bytes, open() must not crash or hang, and a store
// it opened for writing must keep a value written to it across a reopen.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/prefs/pref_store.h"

using namespace tr;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = fuzz::scratchDir() + "/store";
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    std::ofstream out(dir + "/prefs.db", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  {
    PrefStore store;
    if (!store.open(dir)) return 0;
    for (const auto& e : store.all()) (void)store.getString(e.key, "x"), (void)store.getInt(e.key, 7);
    if (store.readOnly()) return 0;
    if (!store.setInt("Coins", 12345) || !store.setString("Control", "Tilt")) return 0;  // e.g. a full page
  }
  PrefStore again;
  if (!again.open(dir)) __builtin_trap();  // a store we just wrote must open again
  if (again.getInt("Coins") != 12345 || again.getString("Control") != "Tilt") __builtin_trap();
  return 0;
}
