// Random numbers for game code: one engine-wide generator that tests can
// seed. Integer ranges state their ends explicitly, because game rules
// differ (a reward of 500 to 999 inclusive, an index below a count).
#pragma once
#include <cstdint>

namespace tr {

class Random {
 public:
  static void seed(uint64_t s);
  // min..max, both included.
  static int rangeInclusive(int min, int max);
  // min..max-1 (max excluded); min when the range is empty.
  static int rangeExclusive(int min, int max);
  // min..max for floats (max included up to rounding).
  static float range(float min, float max);
  static float value();  // 0..1
};

// Two-dimensional Perlin noise, 0..1 (0.5 at integer lattice points).
float perlinNoise(float x, float y);

}  // namespace tr
