// The ghost file: what it keeps of a run (within its quantisation), how
// small it is, and that every damaged or foreign file is refused with a
// reason rather than read as a run.
#include <gtest/gtest.h>

#include <cmath>

#include "level/GhostRun.h"

namespace tr::test {
namespace {

// A minute of driving at 10 Hz: 18 m/s along a winding road over a hill,
// the car's heading following the road, a little roll in the bends.
GhostRun minuteRun() {
  GhostRun run;
  run.mode = 1;
  run.level = 237;
  run.generatorVersion = 3;
  run.timeMs = 60000;
  Vec3 p(120.37f, 0.5f, -2041.2f);
  float yaw = 350;
  for (int k = 0; k <= 600; ++k) {
    float t = float(k) * 0.1f;
    float turn = 25.f * std::sin(t * 0.4f);  // degrees per second
    yaw = wrap360(yaw + turn * 0.1f);
    Vec3 dir = eulerDegrees(Vec3(0, yaw, 0)) * kForward;
    p += dir * 1.8f;
    p.y = 0.5f + 3.f * std::sin(t * 0.2f);
    run.poses.push_back({p, eulerDegrees(Vec3(2.f * std::cos(t * 0.2f), yaw, turn * 0.1f))});
  }
  return run;
}

// Degrees of the turn from a to b (precise for small turns, unlike acos).
float angleBetween(Quat a, Quat b) {
  Quat r = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
  return glm::degrees(2.f * std::atan2(glm::length(Vec3(r.x, r.y, r.z)), std::fabs(r.w)));
}

constexpr float kPosTolerance = GhostRun::kPositionStep * 0.5f + 1e-3f;  // half a step, plus float error far out
constexpr float kAngleTolerance = 0.02f;  // degrees: half a step on each of three axes, and some

TEST(GhostRun, AMinuteKeepsEveryPoseWithinTheQuantisationInAFewKiB) {
  GhostRun run = minuteRun();
  std::string bytes = encodeGhost(run);
  EXPECT_LT(bytes.size(), 5u * 1024) << "a minute's run";
  GhostRun back;
  std::string why;
  ASSERT_TRUE(decodeGhost(bytes, back, &why)) << why;
  EXPECT_EQ(back.mode, 1);
  EXPECT_EQ(back.level, 237);
  EXPECT_EQ(back.generatorVersion, 3u);
  EXPECT_EQ(back.timeMs, 60000u);
  ASSERT_EQ(back.poses.size(), run.poses.size());
  for (size_t k = 0; k < run.poses.size(); ++k) {
    for (int i = 0; i < 3; ++i) ASSERT_NEAR(back.poses[k].position[i], run.poses[k].position[i], kPosTolerance) << k;
    ASSERT_LT(angleBetween(back.poses[k].rotation, run.poses[k].rotation), kAngleTolerance) << k;
  }
}

TEST(GhostRun, APoseBetweenSamplesLiesBetweenThem) {
  GhostRun run;
  run.poses = {{Vec3(0, 0, 0), eulerDegrees(Vec3(0, 0, 0))}, {Vec3(2, 0, 4), eulerDegrees(Vec3(0, 90, 0))}};
  GhostPose mid = run.poseAt(0.05);
  EXPECT_NEAR(mid.position.x, 1, 1e-5);
  EXPECT_NEAR(mid.position.z, 2, 1e-5);
  EXPECT_LT(angleBetween(mid.rotation, eulerDegrees(Vec3(0, 45, 0))), 1e-2f);
  EXPECT_EQ(run.poseAt(-1).position, Vec3(0)) << "before the start: the first pose";
  EXPECT_EQ(run.poseAt(9).position, Vec3(2, 0, 4)) << "after the end: the last pose";
  EXPECT_DOUBLE_EQ(run.durationSeconds(), 0.1);
}

TEST(GhostRun, AHeadingAcrossNorthTakesTheShortWayRound) {
  GhostRun run;
  for (float yaw : {358.f, 1.f, 355.f, 2.f}) run.poses.push_back({Vec3(0), eulerDegrees(Vec3(0, yaw, 0))});
  GhostRun back;
  ASSERT_TRUE(decodeGhost(encodeGhost(run), back, nullptr));
  for (size_t k = 0; k < run.poses.size(); ++k) EXPECT_LT(angleBetween(back.poses[k].rotation, run.poses[k].rotation), kAngleTolerance);
}

TEST(GhostRun, EveryDamagedFileIsRefusedWithAReason) {
  GhostRun run = minuteRun();
  const std::string good = encodeGhost(run);
  GhostRun out;
  std::string why;
  // Every cut of the file short of its end.
  for (size_t n = 0; n < good.size(); n += (n < 64 ? 1 : 37)) {
    why.clear();
    ASSERT_FALSE(decodeGhost(std::string_view(good).substr(0, n), out, &why)) << n;
    ASSERT_FALSE(why.empty()) << n;
  }
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  auto flipped = [&](size_t at) {
    std::string b = good;
    b[at] = char(b[at] ^ 0x10);
    return b;
  };
  std::string otherVersion = good;
  otherVersion[7] = 9;
  const Case cases[] = {
      {"empty", "", "not a ghost file"},
      {"a picture", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(200, 'x'), "not a ghost file"},
      {"a preference store", "SQLite format 3" + std::string(100, '\0'), "not a ghost file"},
      {"another format version", otherVersion, "format version 9"},
      {"a byte changed in a pose", flipped(good.size() / 2), "checksum"},
      {"a byte changed in the header", flipped(9), "checksum"},
      {"a byte changed in the checksum", flipped(good.size() - 1), "checksum"},
      {"bytes after the end", good + "x", "checksum"},
      {"far too large", good + std::string(GhostRun::kMaxFileBytes, 'x'), "larger than any ghost"},
  };
  for (const Case& c : cases) {
    why.clear();
    EXPECT_FALSE(decodeGhost(c.bytes, out, &why)) << c.what;
    EXPECT_NE(why.find(c.reason), std::string::npos) << c.what << ": " << why;
  }
  EXPECT_TRUE(decodeGhost(good, out, &why)) << "the cases above damaged copies only";
}

TEST(GhostRun, ARunWithoutPosesIsNoGhost) {
  GhostRun run;
  GhostRun out;
  std::string why;
  EXPECT_FALSE(decodeGhost(encodeGhost(run), out, &why));
  EXPECT_NE(why.find("0 poses"), std::string::npos) << why;
}

}  // namespace
}  // namespace tr::test
