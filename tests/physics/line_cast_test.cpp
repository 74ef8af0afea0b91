/*
 * Checks what a line cast reports: the first body hit, its user tag, the distance and the hit
 * point. A fixture builds one fixed set of targets, and a table of segments is run against it,
 * each row naming the expected target or none. Separate from the table, a sweep of short vertical
 * rays over one very large box checks that none is lost.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "physics/physics_scene.h"

namespace tr::test {
namespace {

// The order matters: a target's value indexes ids, and its user tag is 100 + value - 1, so SphereC
// = 3 carries tag 102. A new target needs its tag chosen to match.
enum Target { None, CubeA, RotatedB, SphereC, TriggerT, HugeD };

// The distance is ignored when the target is None.
struct CastCase {
  const char* name;
  glm::vec3 from, to;
  bool hitTriggers;
  Target target;
  float distance;
};

class LineCastTest : public ::testing::TestWithParam<CastCase> {
 protected:
  PhysicsWorld world;
  BodyId ids[6] = {};

  void SetUp() override {
    ids[CubeA] = addBox(world, glm::vec3(0, 0, -10), glm::vec3(1), 0.0f, 100);
    BodyDesc rotated;
    rotated.shapes.push_back(boxShape(glm::vec3(1)));
    rotated.position = glm::vec3(20, 0, -10);
    rotated.rotation = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    rotated.user = 101;
    ids[RotatedB] = world.addBody(rotated);
    ids[SphereC] = addSphere(world, glm::vec3(-20, 0, -10), 1.0f, 0.0f, 102);
    BodyDesc trig;
    trig.shapes.push_back(boxShape(glm::vec3(1)));
    trig.position = glm::vec3(0, 0, 10);
    trig.trigger = true;
    trig.user = 103;
    ids[TriggerT] = world.addBody(trig);
    // One very long slab, the case Bullet's own convex ray cast gets wrong.
    ids[HugeD] = addBox(world, glm::vec3(0, -100.5f, 0), glm::vec3(50, 0.5f, 1000), 0.0f, 104);
  }
};

TEST_P(LineCastTest, FirstHitAndDistance) {
  const CastCase& c = GetParam();
  std::optional<RayHit> hit = world.lineCast(c.from, c.to, c.hitTriggers);
  if (c.target == None) {
    // The streamed text is evaluated only when the check fails, so hit is dereferenced only when
    // it holds a value.
    EXPECT_FALSE(hit) << "hit body " << hit->body;
    return;
  }
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, ids[c.target]);
  EXPECT_EQ(hit->user, 100u + uint64_t(c.target) - 1);
  EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
  // Reached only by rows that expect a hit; the zero-length row has returned by now, so normalize
  // never gets a zero vector.
  glm::vec3 expected = c.from + glm::normalize(c.to - c.from) * c.distance;
  EXPECT_NEAR(glm::length(hit->point - expected), 0.0f, 2e-3f);
}

// The cube turned by 45 degrees points a vertical edge at the ray. That edge lies sqrt(2) in front
// of the centre at distance 10, so the hit comes at about 8.586.
const float kDiag = 10.0f - std::sqrt(2.0f);

// Distances follow from the fixture. The slanted ray drops 1 m per metre forward and meets the
// face z = -9 after 4.5 m of each, at y = 0.5, so 4.5 * sqrt(2). At 0.6 off its centre the unit
// sphere is only 0.8 deep, so its front is at z = -9.2. A ray that starts inside a box or sphere
// expects no hit, not even on the far side.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineCastTest,
    ::testing::Values(
        CastCase{"front_face", {0, 0, 0}, {0, 0, -20}, false, CubeA, 9.0f},
        CastCase{"off_centre", {0.5f, 0.7f, 0}, {0.5f, 0.7f, -20}, false, CubeA, 9.0f},
        CastCase{"from_behind", {0, 0, -30}, {0, 0, 0}, false, CubeA, 19.0f},
        CastCase{"slanted", {0, 5, -4.5f}, {0, -5, -14.5f}, false, CubeA, std::sqrt(2.0f) * 4.5f},
        CastCase{"beside", {1.5f, 0, 0}, {1.5f, 0, -20}, false, None, 0},
        CastCase{"ends_short", {0, 0, 0}, {0, 0, -8.5f}, false, None, 0},
        CastCase{"starts_inside", {0, 0, -10}, {0, 0, -30}, false, None, 0},
        CastCase{"rotated_edge", {20, 0, 0}, {20, 0, -20}, false, RotatedB, kDiag},
        CastCase{"sphere", {-20, 0, 0}, {-20, 0, -20}, false, SphereC, 9.0f},
        CastCase{"sphere_off_centre", {-20, 0.6f, 0}, {-20, 0.6f, -20}, false, SphereC, 9.2f},
        CastCase{"starts_inside_sphere", {-20, 0, -10}, {-20, 0, -30}, false, None, 0},
        CastCase{"trigger_skipped", {0, 0, 0}, {0, 0, 20}, false, None, 0},
        CastCase{"trigger_when_asked", {0, 0, 0}, {0, 0, 20}, true, TriggerT, 9.0f},
        CastCase{"huge_box_far_end", {30, -90, 900}, {30, -110, 900}, false, HugeD, 10.0f},
        CastCase{"huge_box_near_edge", {-49, -99.7f, -990}, {-49, -100.5f, -990}, false, HugeD, 0.3f},
        CastCase{"zero_length", {0, 0, 0}, {0, 0, 0}, false, None, 0}),
    [](const ::testing::TestParamInfo<CastCase>& info) { return std::string(info.param.name); });

TEST(LineCast, ManyRaysOnAHugeBoxAllHit) {
  // Wheel rays on one 100 x 2000 m slab: every one must land, exactly.
  PhysicsWorld w;
  addBox(w, glm::vec3(0, -0.5f, 0), glm::vec3(50, 0.5f, 1000));
  int hits = 0;
  for (int i = 0; i < 2000; ++i) {
    // x runs from -45 to 43.2 and z from -950 to 949.05, so each ray stays over the slab, whose
    // top is at y = 0.
    float x = -45.0f + float(i % 50) * 1.8f;
    float z = -950.0f + float(i) * 0.95f;
    auto hit = w.lineCast(glm::vec3(x, 1.0f, z), glm::vec3(x, -0.2f, z));
    if (hit && std::fabs(hit->point.y) < 1e-4f) ++hits;
  }
  EXPECT_EQ(hits, 2000);
}

}  // namespace
}  // namespace tr::test
