// A small deterministic random generator for level generation: the same
// seed gives the same level on every machine and run, independent of the
// engine's shared generator that game code draws from.
#pragma once
#include <cstdint>

namespace tr {

class LevelRng {
 public:
  explicit LevelRng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}

  uint64_t next() {  // splitmix64
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // lo..hi, both included.
  int range(int lo, int hi) { return hi <= lo ? lo : lo + int(next() % uint64_t(hi - lo + 1)); }
  float unit() { return float(next() >> 40) / float(1ull << 24); }  // 0..1
  float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
  bool chance(float p) { return unit() < p; }

 private:
  uint64_t state_;
};

}  // namespace tr
