// Cost of one committed write and one mirror read in the preference store.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"

namespace {

// A store in its own temporary directory, removed afterwards.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tr-prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
    ok_ = !dir_.empty() && store_.open(dir_);
  }
  ~BenchStore() {
    store_.close();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  bool ok() const { return ok_; }
  tr::PrefStore& store() { return store_; }

 private:
  std::string dir_;
  tr::PrefStore store_;
  bool ok_ = false;
};

void BM_PrefWriteInt(benchmark::State& state) {
  BenchStore bench;
  if (!bench.ok()) {
    state.SkipWithError("cannot open a store in a temporary directory");
    return;
  }
  int32_t value = 0;
  for (auto _ : state) {
    // A new value each time, so every call is a real commit.
    if (!bench.store().setInt("race.laps", ++value)) {
      state.SkipWithError("write failed");
      break;
    }
  }
}
BENCHMARK(BM_PrefWriteInt);

void BM_PrefReadInt(benchmark::State& state) {
  BenchStore bench;
  if (!bench.ok()) {
    state.SkipWithError("cannot open a store in a temporary directory");
    return;
  }
  for (int i = 0; i < 200; ++i) bench.store().setInt("key." + std::to_string(i), i);
  bench.store().setInt("settings.volume", 80);
  for (auto _ : state) benchmark::DoNotOptimize(bench.store().getInt("settings.volume"));
}
BENCHMARK(BM_PrefReadInt);

}  // namespace
