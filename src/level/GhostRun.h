// A recorded run of a level as the ghost car replays it, and its file
// format. The run is the car's pose at 10 Hz from the level's start to its
// finish; the file keeps it small by quantising (1 cm, 1/65536 of a turn
// per Euler angle) and storing each sample as the change from the one
// before, in variable-length integers (about 8 bytes a sample, a minute's
// run in under 5 KiB).
//
// File layout, all integers unsigned LEB128 (deltas zig-zag coded):
//   "TRGHOST" + format version byte
//   mode, level, level generator version, run time (ms), sample count
//   per sample: x, y, z (cm), yaw, pitch, roll (1/65536 turn), as deltas
//   FNV-1a 32-bit checksum of every byte before it, little-endian
// Nothing here touches the engine; GhostShelf stores and loads the files.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace tr {

struct GhostPose {
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
};

struct GhostRun {
  static constexpr double kSampleSeconds = 0.1;  // 10 Hz
  static constexpr float kPositionStep = 0.01f;  // metres per unit
  static constexpr size_t kMaxPoses = 6000;      // ten minutes; a longer run keeps no ghost
  static constexpr size_t kMaxFileBytes = 64 + kMaxPoses * 6 * 5 + 4;  // the reader's cap

  int mode = 0, level = 0;
  uint32_t generatorVersion = 0;
  uint32_t timeMs = 0;  // the run's time from the start to the finish
  std::vector<GhostPose> poses;  // pose k is at k * kSampleSeconds

  // The pose at `seconds` into the run, between the two samples around it
  // (the last pose once the run is over, the first before it starts).
  // Needs at least one pose.
  GhostPose poseAt(double seconds) const;
  double durationSeconds() const { return poses.empty() ? 0 : double(poses.size() - 1) * kSampleSeconds; }
};

// The run rounded to what the file can hold: what decode(encode(run)) gives.
GhostPose quantisedPose(const GhostPose& p);

std::string encodeGhost(const GhostRun& run);
// False, with *why saying what is wrong ("not a ghost file", "truncated",
// "checksum does not match", ...), for anything but a whole ghost file of a
// format version this build reads.
bool decodeGhost(std::string_view bytes, GhostRun& out, std::string* why);

}  // namespace tr
