/*
 * Turns a recorded run into a compact byte string and back, and samples it at a given time.
 * Encoding rounds each pose to integer steps, stores the differences from the pose before as
 * variable-length integers and ends with a checksum. Decoding checks the header, sizes and
 * checksum before it rebuilds the poses by adding the differences up. Both directions must keep
 * the same field order, and a change to it needs a new format version.
 */
#include "level/GhostRun.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tr {
namespace {

constexpr char kMagic[7] = {'T', 'R', 'G', 'H', 'O', 'S', 'T'};
constexpr uint8_t kFormatVersion = 1;
constexpr double kAngleUnits = 65536.0;  // per full turn

uint32_t fnv1a(std::string_view bytes) {
  uint32_t h = 2166136261u;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

// Seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes 0xAC
// 0x02.
void putVarint(std::string& out, uint64_t v) {
  while (v >= 0x80) {
    out.push_back(char(uint8_t(v) | 0x80));
    v >>= 7;
  }
  out.push_back(char(v));
}

// Folds the sign into the lowest bit so that small negatives stay short: 0, -1, 1, -2 become 0, 1,
// 2, 3.
uint64_t zigzag(int64_t v) { return (uint64_t(v) << 1) ^ uint64_t(v >> 63); }
int64_t unzigzag(uint64_t v) { return int64_t(v >> 1) ^ -int64_t(v & 1); }

struct Reader {
  std::string_view in;
  size_t at = 0;
  bool ok = true;
  uint64_t varint() {
    uint64_t v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (at >= in.size()) {
        ok = false;
        return 0;
      }
      uint8_t b = uint8_t(in[at++]);
      v |= uint64_t(b & 0x7f) << shift;
      if (!(b & 0x80)) return v;
    }
    ok = false;  // more than ten bytes: no integer of ours
    return 0;
  }
};

// The quantised integers of a pose: cm, and angle units (0..65535).
struct QPose {
  int64_t p[3];
  int64_t a[3];  // yaw, pitch, roll
};

QPose quantise(const GhostPose& pose) {
  QPose q;
  for (int i = 0; i < 3; ++i) {
    float v = pose.position[i];
    q.p[i] = std::isfinite(v) ? std::llround(double(v) / GhostRun::kPositionStep) : 0;
  }
  Vec3 e = toEulerDegrees(glm::normalize(pose.rotation));  // pitch, yaw, roll in 0..360
  const float deg[3] = {e.y, e.x, e.z};
  for (int i = 0; i < 3; ++i) {
    double v = std::isfinite(deg[i]) ? double(deg[i]) : 0.0;
    // 90 degrees gives 16384. The mask turns a full 360, which rounds to 65536, into 0.
    q.a[i] = std::llround(v / 360.0 * kAngleUnits) & 0xffff;
  }
  return q;
}

GhostPose unquantise(const QPose& q) {
  GhostPose pose;
  for (int i = 0; i < 3; ++i) pose.position[i] = float(double(q.p[i]) * GhostRun::kPositionStep);
  auto deg = [&](int i) { return float(double(q.a[i]) * 360.0 / kAngleUnits); };
  pose.rotation = eulerDegrees(Vec3(deg(1), deg(0), deg(2)));
  return pose;
}

// The shortest way round from one angle to the next, in angle units.
int64_t angleDelta(int64_t from, int64_t to) {
  // From 65000 to 100 gives 636, across the zero point, and the way back gives -636 instead of
  // 64900.
  int64_t d = (to - from) & 0xffff;
  return d >= 0x8000 ? d - 0x10000 : d;
}

}  // namespace

GhostPose GhostRun::poseAt(double seconds) const {
  if (poses.empty()) return {};
  // Written as a negation so that NaN also gives the first pose.
  if (!(seconds > 0)) return poses.front();
  double k = seconds / kSampleSeconds;
  size_t i = size_t(k);
  if (i + 1 >= poses.size()) return poses.back();
  float f = float(k - double(i));
  const GhostPose &a = poses[i], &b = poses[i + 1];
  return {glm::mix(a.position, b.position, f), glm::slerp(a.rotation, b.rotation, f)};
}

GhostPose quantisedPose(const GhostPose& p) { return unquantise(quantise(p)); }

std::string encodeGhost(const GhostRun& run) {
  std::string out(kMagic, sizeof kMagic);
  out.push_back(char(kFormatVersion));
  putVarint(out, uint64_t(std::max(run.mode, 0)));
  putVarint(out, uint64_t(std::max(run.level, 0)));
  putVarint(out, run.generatorVersion);
  putVarint(out, run.timeMs);
  putVarint(out, run.poses.size());
  QPose prev{};
  for (const GhostPose& pose : run.poses) {
    QPose q = quantise(pose);
    for (int i = 0; i < 3; ++i) putVarint(out, zigzag(q.p[i] - prev.p[i]));
    for (int i = 0; i < 3; ++i) putVarint(out, zigzag(angleDelta(prev.a[i], q.a[i])));
    // Differences are taken between rounded poses, so rounding errors do not add up along the run.
    // The first pose is stored relative to zero.
    prev = q;
  }
  uint32_t sum = fnv1a(out);
  for (int i = 0; i < 4; ++i) out.push_back(char(uint8_t(sum >> (8 * i))));
  return out;
}

bool decodeGhost(std::string_view bytes, GhostRun& out, std::string* why) {
  auto fail = [&](const std::string& w) {
    if (why) *why = w;
    return false;
  };
  if (bytes.size() < sizeof kMagic + 1 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
    return fail("not a ghost file");
  uint8_t version = uint8_t(bytes[sizeof kMagic]);
  if (version != kFormatVersion) return fail("ghost format version " + std::to_string(version) + " is not one this game reads");
  if (bytes.size() > GhostRun::kMaxFileBytes) return fail("larger than any ghost (" + std::to_string(bytes.size()) + " bytes)");
  // The shortest input has the magic, the version byte, five one-byte header numbers and the four
  // checksum bytes, 17 in all.
  if (bytes.size() < sizeof kMagic + 1 + 5 + 4) return fail("truncated");
  std::string_view body = bytes.substr(0, bytes.size() - 4);
  uint32_t stored = 0;
  for (int i = 0; i < 4; ++i) stored |= uint32_t(uint8_t(bytes[bytes.size() - 4 + size_t(i)])) << (8 * i);
  Reader r{body, sizeof kMagic + 1};
  uint64_t mode = r.varint(), level = r.varint(), generator = r.varint(), timeMs = r.varint(), count = r.varint();
  if (!r.ok) return fail("truncated");
  if (stored != fnv1a(body)) return fail("checksum does not match (truncated or damaged)");
  if (mode > 1000 || level > 100000 || generator > UINT32_MAX || timeMs > UINT32_MAX) return fail("header out of range");
  if (count == 0 || count > GhostRun::kMaxPoses) return fail("holds " + std::to_string(count) + " poses");
  GhostRun run;
  run.mode = int(mode);
  run.level = int(level);
  run.generatorVersion = uint32_t(generator);
  run.timeMs = uint32_t(timeMs);
  run.poses.reserve(size_t(count));
  QPose q{};
  constexpr int64_t kFar = int64_t(1) << 40;  // cm: far beyond any level
  for (uint64_t k = 0; k < count; ++k) {
    for (int i = 0; i < 3; ++i) {
      int64_t d = unzigzag(r.varint());
      // The step is checked before it is added: with both sides within 2^40 the sum cannot
      // overflow.
      if (d > kFar || d < -kFar) return fail("pose " + std::to_string(k) + " is out of range");
      q.p[i] += d;
      if (q.p[i] > kFar || q.p[i] < -kFar) return fail("pose " + std::to_string(k) + " is out of range");
    }
    for (int i = 0; i < 3; ++i) q.a[i] = (q.a[i] + unzigzag(r.varint())) & 0xffff;
    // One test per pose is enough, since a failed read returns 0 and leaves ok false. It must come
    // before the pose is stored.
    if (!r.ok) return fail("truncated");
    run.poses.push_back(unquantise(q));
  }
  if (r.at != body.size()) return fail("trailing bytes after the last pose");
  // The caller's run is written only here, so a failed decode leaves it as it was.
  out = std::move(run);
  return true;
}

}  // namespace tr
