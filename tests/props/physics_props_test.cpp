// The props against the Bullet physics backend: the orbit camera's pull-in
// before real walls, and the noise ground's collider.
#include <gtest/gtest.h>

#include <memory>

#include "level/AllDirectionCamera.h"
#include "level/Generteterrain.h"
#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

// Runs the orbit camera and the noise ground with a PhysicsSystem in the engine, so line casts and
// contacts meet real colliders. The ground tests run frames until the collider is built, then cast
// lines straight down over sampled vertices and compare the hit height with the mesh the renderer
// holds. The level test does the same on the game's own assets and loads the scene twice to see
// what is shared. Input is cleared around each fixture test, as it outlives the engine.
constexpr float kEps = 1e-3f;

class PhysicsPropsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    t.engine->addSystem(std::make_unique<PhysicsSystem>());
    Input::reset();
    // With these axes at zero the camera neither turns nor zooms, so a change of distance can only
    // come from a wall.
    for (const char* axis : {"Mouse X", "Mouse Y", "Mouse ScrollWheel"}) Input::setAxis(axis, 0);
  }
  void TearDown() override { Input::reset(); }
  TestEngine t;
};

struct WallCase {
  const char* name;
  float wall;  // distance of the wall's near face from the target
  float expectedDistance;
};

class OrbitRealWallTest : public PhysicsPropsTest, public ::testing::WithParamInterface<WallCase> {};

TEST_P(OrbitRealWallTest, PullsInBeforeAWallBetweenTargetAndCamera) {
  const Vec3 pivot(2, 1, 3);
  GameObject* target = t.engine->createObject("Target");
  target->transform().setPosition(pivot);
  // The camera 5 m behind the target (along -z), a thin wall across the line.
  GameObject* wall = t.engine->createObject("Wall");
  // The box is 0.2 thick, so its centre goes 0.1 behind the near face: for a wall at 3 the centre
  // is at 3.1 and the line from the target meets the face at 3.0, leaving 5 - 3 = 2.
  wall->transform().setPosition(pivot + Vec3(0, 0, -(GetParam().wall + 0.1f)));
  wall->addComponent<BoxCollider>()->size = Vec3(6, 6, 0.2f);
  GameObject* cam = t.engine->createObject("Camera");
  cam->transform().setPosition(pivot + Vec3(0, 0, -5));
  // Off until target is set, so the component does not start without one. Its distance stays at
  // the default of 5, which matches the placement above.
  cam->setActive(false);
  auto* orbit = cam->addComponent<AllDirectionCamera>();
  orbit->target = target->ref();
  cam->setActive(true);
  t.frames(1);
  EXPECT_NEAR(orbit->distance, GetParam().expectedDistance, kEps);
  EXPECT_NEAR(glm::distance(cam->transform().position(), pivot), GetParam().expectedDistance, kEps);
}

INSTANTIATE_TEST_SUITE_P(Walls, OrbitRealWallTest,
                         ::testing::Values(WallCase{"AtThree", 3, 2}, WallCase{"AtOne", 1, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsPropsTest, OrbitKeepsItsDistanceWithNothingInTheWay) {
  GameObject* target = t.engine->createObject("Target");
  GameObject* cam = t.engine->createObject("Camera");
  cam->transform().setPosition({0, 0, -5});
  cam->setActive(false);
  auto* orbit = cam->addComponent<AllDirectionCamera>();
  orbit->target = target->ref();
  cam->setActive(true);
  // Several frames, so a small loss of distance in each would add up and show. Neither object has
  // a collider that the line could hit.
  t.frames(5);
  EXPECT_NEAR(orbit->distance, 5, kEps);
}

TEST_F(PhysicsPropsTest, GroundColliderFollowsTheNoiseShape) {
  GameObject* g = t.engine->createObject("Ground");
  // Moved off the origin on three axes, so a collider left in local coordinates would miss the
  // expected heights.
  g->transform().setPosition({-4, -2, 6});
  g->addComponent<MeshRenderer>()->mesh = Mesh::plane({40, 40}, 40, 40);
  g->addComponent<Generteterrain>();
  t.frames(2);  // first run reshapes; the next fixed step builds the shape
  auto mesh = g->getComponent<MeshRenderer>()->mesh;
  int checked = 0;
  // A step of 97 samples the mesh instead of casting a line for each vertex.
  for (size_t i = 0; i < mesh->vertices.size(); i += 97) {
    const Vec3 v = mesh->vertices[i];
    if (std::abs(v.x) > 19 || std::abs(v.z) > 19) continue;  // not on the border
    // The vertex is local, so the object's x and z are added. The line runs from y = 10 down to
    // -10, across the ground at about -2.
    const Vec3 top = Vec3(v.x - 4, 10, v.z + 6);
    LineHit hit;
    ASSERT_TRUE(Physics::lineCast(top, top - Vec3(0, 20, 0), &hit)) << i;
    EXPECT_NEAR(hit.point.y, -2 + v.y, 2e-3f) << "vertex " << i;
    EXPECT_EQ(hit.object, g->ref());
    ++checked;
  }
  // Without this the test would pass on an empty mesh or if the border check skipped everything.
  EXPECT_GT(checked, 10);
}

TEST_F(PhysicsPropsTest, AScaledGroundCollidesWhereItIsDrawn) {
  // The collider reads the mesh's own vertices and scales them as it builds.
  struct ScaleCase {
    // The first case uses a different factor on each axis, so swapped axes show up; the second
    // stretches only the height.
    Vec3 scale;
  };
  for (const ScaleCase c : {ScaleCase{{2, 0.5f, 1.5f}}, ScaleCase{{1, 3, 1}}}) {
    SCOPED_TRACE(std::to_string(c.scale.x) + " " + std::to_string(c.scale.y) + " " + std::to_string(c.scale.z));
    // A separate engine for each case, so the ground of the previous scale is not in the way of
    // the lines.
    TestEngine e;
    e.engine->addSystem(std::make_unique<PhysicsSystem>());
    GameObject* g = e.engine->createObject("Ground");
    g->transform().setPosition({-4, -2, 6});
    g->transform().setLocalScale(c.scale);
    g->addComponent<MeshRenderer>()->mesh = Mesh::plane({20, 20}, 20, 20);
    g->addComponent<Generteterrain>();
    e.frames(2);
    auto mesh = g->getComponent<MeshRenderer>()->mesh;
    const Vec3 s = glm::abs(c.scale);
    int checked = 0;
    for (size_t i = 0; i < mesh->vertices.size(); i += 53) {
      const Vec3 v = mesh->vertices[i];
      if (std::abs(v.x) > 9 || std::abs(v.z) > 9) continue;  // not on the border
      // Scale first, then the object's position: with factors 2 and 1.5, a vertex at x = 5, z = 2
      // is looked for at x = -4 + 10 = 6, z = 6 + 3 = 9.
      const Vec3 top = Vec3(-4 + v.x * s.x, 20, 6 + v.z * s.z);
      LineHit hit;
      ASSERT_TRUE(Physics::lineCast(top, top - Vec3(0, 40, 0), &hit)) << i;
      EXPECT_NEAR(hit.point.y, -2 + v.y * s.y, 4e-3f) << "vertex " << i;
      ++checked;
    }
    EXPECT_GT(checked, 10);
  }
}

TEST(LevelGround, TheLevelLoadedTwiceSharesOneGroundAndBothLoadsCollide) {
  TestEngine e{TR_ASSET_DIR};
  e.engine->addSystem(std::make_unique<PhysicsSystem>());
  ASSERT_TRUE(e.engine->scenes().loadBuildList(nullptr));
  // Written before the first load, so both loads start from the same values.
  e.engine->prefs().setInt("Mode", 0);
  e.engine->prefs().setInt("Level", 1);
  // Holding the first mesh across the second load keeps its address in use, so equal pointers
  // below mean the same object and not a new one in the same place.
  std::shared_ptr<Mesh> first;
  for (int load = 0; load < 2; ++load) {
    SCOPED_TRACE("load " + std::to_string(load + 1));
    ASSERT_TRUE(e.engine->scenes().loadNow(e.engine->scenes().buildIndexOf("Level")));
    e.frames(2);
    GameObject* g = e.world().find("NoiseGround");
    ASSERT_NE(g, nullptr);
    std::shared_ptr<Mesh> mesh = g->getComponent<MeshRenderer>()->mesh;
    ASSERT_TRUE(mesh && !mesh->vertices.empty());
    if (!first) first = mesh;
    EXPECT_EQ(mesh, first) << "one shaped ground for both loads";
    // The collider must refer to that same object too; a copy with equal vertices would fail here.
    EXPECT_EQ(g->getComponent<MeshCollider>()->sharedMesh, first);
    EXPECT_TRUE(mesh->normals.empty() && mesh->uvs.empty()) << "nothing draws here";
    const Vec3 at = g->transform().position();
    int checked = 0;
    for (size_t i = 0; i < mesh->vertices.size(); i += 4999) {
      const Vec3 v = mesh->vertices[i];
      const Vec3 top = at + Vec3(v.x, 50, v.z);
      LineHit hit;
      // Something has to be hit over each sampled vertex, even where the next line then skips it
      // because another object lies on top.
      ASSERT_TRUE(Physics::lineCast(top, top - Vec3(0, 100, 0), &hit)) << "vertex " << i;
      if (hit.object != g->ref()) continue;  // the road or a prop above the ground here
      EXPECT_NEAR(hit.point.y, at.y + v.y, 2e-3f) << "vertex " << i;
      ++checked;
    }
    // Covered vertices are skipped, so this makes sure that enough of the samples really reached
    // the ground.
    EXPECT_GT(checked, 5);
  }
}

TEST_F(PhysicsPropsTest, ABallComesToRestOnTheGround) {
  GameObject* g = t.engine->createObject("Ground");
  g->transform().setPosition({0, 0, 0});
  g->addComponent<MeshRenderer>()->mesh = Mesh::plane({30, 30}, 30, 30);
  g->addComponent<Generteterrain>();
  // Lets the ground take its shape before the ball exists.
  t.frames(1);
  GameObject* ball = t.engine->createObject("Ball");
  // With a radius of 0.5 the ball's lowest point starts at 2.5, clear of the highest possible
  // surface at 1.
  ball->transform().setPosition({0.5f, 3, 0.5f});
  ball->addComponent<SphereCollider>()->radius = 0.5f;
  ball->addComponent<RigidBody>()->mass = 1;
  t.frames(150);
  const Vec3 p = ball->transform().position();
  SCOPED_TRACE("ball at " + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z));
  // The surface lies at 0..1; the ball's centre rests a radius above it.
  EXPECT_GT(p.y, 0.45f) << "it did not sink through";
  // The highest rest is 1 + 0.5 and the lowest 0 + 0.5; both bounds allow 0.05 more for the
  // contact.
  EXPECT_LT(p.y, 1.55f) << "it lies on the surface";
  // The plane is 30 wide and centred on the origin, so its edge is at 15.
  EXPECT_LT(std::max(std::abs(p.x), std::abs(p.z)), 15.f) << "still over the ground";
}

}  // namespace
}  // namespace tr::test
