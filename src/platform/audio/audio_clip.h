// A decoded or synthesised sound: mono float samples in -1..1 at one rate.
#pragma once
#include <string>
#include <vector>

namespace tr {

struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;  // mono, -1..1
};

}  // namespace tr
