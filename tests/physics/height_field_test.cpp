// Triangle meshes that tile a regular x/z grid become height fields with the
// very same surface; anything else stays a triangle mesh. The generated
// level ground is solid everywhere it is drawn, edges and corners included,
// and holds a car.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <memory>

#include "app/app.h"
#include "level/Generteterrain.h"
#include "physics/physics_scene.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/gfx/mesh_builders.h"
#include "platform/physics/collider.h"
#include "platform/physics/mesh_shape.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

float bumpy(float x, float z) { return 0.7f * std::sin(0.9f * x) + 0.4f * std::cos(1.3f * z + 0.5f * x) + 0.05f * x; }

// A faceted plane (three vertices per triangle) reshaped by bumpy(); its
// surface height at (x, z), interpolated on the triangle that holds it.
struct Ground {
  MeshData mesh;
  glm::vec2 size;
  int cellsX, cellsZ;
  Ground(glm::vec2 s, int cx, int cz, glm::vec3 offset = glm::vec3(0)) : size(s), cellsX(cx), cellsZ(cz) {
    mesh = makePlane(s, cx, cz);
    // The shift comes first so that bumpy() sees the final x and z. The assignment then replaces
    // y, so a y offset has no effect.
    for (glm::vec3& p : mesh.positions) {
      p += offset;
      p.y = bumpy(p.x, p.z);
    }
  }
  std::vector<uint32_t> indices() const { return mesh.indices; }
  // Height on the mesh's own triangles (barycentric, in x/z).
  std::optional<float> heightAt(float x, float z) const {
    // The first triangle that holds the point wins. On a shared edge either neighbour gives the
    // same height, because both interpolate the same two corners.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const glm::vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                      c = mesh.positions[mesh.indices[t + 2]];
      const float det = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
      const float l1 = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / det;
      const float l2 = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / det;
      const float l3 = 1 - l1 - l2;
      // The small negative tolerance keeps rounding from dropping points that lie exactly on an
      // edge between two triangles.
      if (l1 >= -1e-5f && l2 >= -1e-5f && l3 >= -1e-5f) return l1 * a.y + l2 * b.y + l3 * c.y;
    }
    return std::nullopt;
  }
};

// For input that must build: a refusal is reported with its reason and a null pointer is returned.
std::unique_ptr<MeshShape> shapeOf(const std::vector<glm::vec3>& v, const std::vector<uint32_t>& i) {
  std::string error;
  auto s = MeshShape::create(v, i, glm::vec3(1), false, error);
  EXPECT_TRUE(s) << error;
  return s;
}

TEST(HeightField, GridMeshesBecomeHeightFieldsOthersStayTriangleMeshes) {
  const Ground g({12, 9}, 6, 9);
  EXPECT_TRUE(shapeOf(g.mesh.positions, g.indices())->heightField()) << "faceted plane";

  // The same grid with shared vertices and the other diagonal.
  std::vector<glm::vec3> shared;
  std::vector<uint32_t> other;
  for (int z = 0; z <= 4; ++z)
    for (int x = 0; x <= 5; ++x) shared.push_back({x * 2.0f, bumpy(float(x), float(z)), z * 1.5f});
  for (uint32_t z = 0; z < 4; ++z)
    for (uint32_t x = 0; x < 5; ++x) {
      // Six vertices per row, so the first cell has a = 0, b = 1, c = 6, d = 7 and becomes the
      // triangles 0 6 1 and 1 6 7, which share the diagonal from 1 to 6.
      const uint32_t a = z * 6 + x, b = a + 1, c = a + 6, d = c + 1;
      other.insert(other.end(), {a, c, b, b, c, d});
    }
  EXPECT_TRUE(shapeOf(shared, other)->heightField()) << "indexed grid, other diagonal";

  struct Case {
    const char* what;
    std::function<void(std::vector<glm::vec3>&, std::vector<uint32_t>&)> spoil;
  };
  // Each entry breaks one property of the good grid, on copies, so cases don't affect each other.
  // The edits lean on the first cell's indices 0 6 1 1 6 7: swapping entries 2 and 5 gives 0 6 7
  // and 1 6 1, the latter with corner 1 twice, while 0 6 7 0 7 1 covers the same cell along the
  // diagonal from 0 to 7. Vertex 7 is the interior grid point at x = 2, z = 1.5.
  const std::vector<Case> cases = {
      {"a triangle missing", [](auto&, auto& i) { i.resize(i.size() - 6); }},
      {"one cell split along the other diagonal",
       [](auto&, auto& i) { std::copy_n(std::vector<uint32_t>{0, 6, 7, 0, 7, 1}.begin(), 6, i.begin()); }},
      {"a triangle with a repeated corner", [](auto&, auto& i) { std::swap(i[2], i[5]); }},
      {"a vertex off the grid", [](auto& v, auto&) { v[7].x += 0.3f; }},
      {"two heights at one point",
       [](auto& v, auto& i) {
         v.push_back(v[7] + glm::vec3(0, 0.5f, 0));  // a second vertex there, used by one triangle
         i[5] = uint32_t(v.size() - 1);
       }},
      {"a box", [](auto& v, auto& i) {
         MeshData b = makeBox(glm::vec3(1));
         v = b.positions;
         i = b.indices;
       }},
  };
  for (const Case& c : cases) {
    std::vector<glm::vec3> v = shared;
    std::vector<uint32_t> i = other;
    c.spoil(v, i);
    std::string error;
    auto s = MeshShape::create(v, i, glm::vec3(1), false, error);
    // Losing the height field must not mean losing the shape: the mesh still has to build and stay
    // concave.
    ASSERT_TRUE(s) << c.what << ": " << error;
    EXPECT_FALSE(s->heightField()) << c.what;
    EXPECT_TRUE(s->concave()) << c.what;
  }
}

TEST(HeightField, RaysHitTheMeshSurfaceEverywhereEdgesIncluded) {
  // Off the origin, so the field is moved to where the mesh lies.
  const Ground g({24, 18}, 12, 9, glm::vec3(31, 0, -7));
  PhysicsWorld w;
  BodyDesc ground;
  ShapeDesc s;
  s.kind = ShapeKind::Mesh;
  s.meshVertices = g.mesh.positions;
  s.meshIndices = g.indices();
  ground.shapes.push_back(s);
  // Lowering the body checks that its own position is added to the offset of the field within the
  // mesh; the expected heights below therefore subtract 1.5.
  ground.position = glm::vec3(0, -1.5f, 0);
  ground.user = 1;
  const BodyId id = w.addBody(ground);
  ASSERT_NE(id, 0u);
  int checked = 0;
  // Every grid point, cell centres, points on cell edges, and the outer rim.
  for (float fx = 0; fx <= 24.0f; fx += 0.5f)
    for (float fz = 0; fz <= 18.0f; fz += 0.75f) {
      // The mesh spans x from 19 to 43 and z from -16 to 2. Samples on the rim are pulled 1 mm
      // inwards, so rounding cannot put a ray just outside the ground.
      const float x = 31 - 12 + std::min(fx, 24.0f - 1e-3f) + (fx == 0 ? 1e-3f : 0);
      const float z = -7 - 9 + std::min(fz, 18.0f - 1e-3f) + (fz == 0 ? 1e-3f : 0);
      const std::optional<float> h = g.heightAt(x, z);
      ASSERT_TRUE(h) << x << ", " << z;
      auto hit = w.lineCast(glm::vec3(x, 10, z), glm::vec3(x, -10, z));
      ASSERT_TRUE(hit) << "a hole at " << x << ", " << z;
      EXPECT_EQ(hit->body, id);
      EXPECT_NEAR(hit->point.y, *h - 1.5f, 2e-3f) << x << ", " << z;
      ++checked;
    }
  // The loops visit 49 x 25 = 1225 points; the bound catches a loop that silently covers too
  // little.
  EXPECT_GT(checked, 1000);
  // At x = 18.9 the ray passes 0.1 m beyond the edge at x = 19.
  EXPECT_FALSE(w.lineCast(glm::vec3(31 - 12.1f, 10, -7), glm::vec3(31 - 12.1f, -10, -7))) << "nothing past the edge";
}

// The level's ground as the world props build it, with the physics of the game.
class GeneratedGround : public ::testing::Test {
 protected:
  // Physics has to be installed on the engine before ground() creates objects and runs frames.
  void SetUp() override { installPhysics(*t.engine); }
  GameObject& ground() {
    GameObject* g = t.engine->createObject("NoiseGround");
    g->transform().setPosition(origin);
    g->addComponent<MeshRenderer>()->mesh = Mesh::plane({240, 300}, 120, 150);
    g->addComponent<Generteterrain>();
    // Frames run before returning, so callers read the mesh and cast rays only after the new
    // object has been through the engine's loop.
    t.frames(2);
    return *g;
  }
  const Vec3 origin{-130, -1.7f, 110};
  TestEngine t;
};

TEST_F(GeneratedGround, IsSolidAtEveryVertexIncludingTheRim) {
  GameObject& g = ground();
  auto mesh = g.getComponent<MeshRenderer>()->mesh;
  int checked = 0;
  for (size_t i = 0; i < mesh->vertices.size(); i += 7) {
    // A copy, so that clamping does not alter the mesh. Vertices are local to the ground object,
    // hence the origin added below.
    Vec3 v = mesh->vertices[i];
    // Rim points are tested just inside, where the ground still is.
    v.x = glm::clamp(v.x, -120 + 1e-3f, 120 - 1e-3f);
    v.z = glm::clamp(v.z, -150 + 1e-3f, 150 - 1e-3f);
    const Vec3 top = origin + Vec3(v.x, 10, v.z);
    LineHit hit;
    ASSERT_TRUE(Physics::lineCast(top, top - Vec3(0, 20, 0), &hit)) << "a hole at vertex " << i;
    // The tolerance is wider than the 1 mm a rim vertex may have been moved, since the height
    // changes a little with it.
    EXPECT_NEAR(hit.point.y, origin.y + v.y, 1e-2f) << "vertex " << i;
    EXPECT_EQ(hit.object, g.ref());
    ++checked;
  }
  // With a stride of 7 this needs over 70,000 vertices. Three per triangle on 120 x 150 cells make
  // 108,000, or 15,429 checks, whereas a grid with shared vertices would have only 121 x 151 =
  // 18,271.
  EXPECT_GT(checked, 10000);
}

TEST_F(GeneratedGround, HoldsACarInTheMiddleAndAtTheEdges) {
  ground();
  // The ground reaches 120 m in x and 150 m in z from its centre. A car 4 m long at z = 147 ends
  // at 149, so the edge spots keep the whole box over the ground but close to the rim.
  const std::vector<Vec3> spots = {{0, 0, 0}, {-117, 0, 0}, {117, 0, 0}, {0, 0, -147}, {0, 0, 147}, {115, 0, 145}};
  std::vector<GameObject*> cars;
  for (const Vec3& at : spots) {
    GameObject* car = t.engine->createObject("Car");
    // Kept inactive until position, mass and collider size are set, so the car does not become
    // active half configured.
    car->setActive(false);
    car->transform().setPosition(origin + at + Vec3(0, 2, 0));
    car->addComponent<RigidBody>()->mass = 1200;
    car->addComponent<BoxCollider>()->size = Vec3(1.8f, 0.9f, 4);
    car->addComponent<VehicleController>();
    car->setActive(true);
    cars.push_back(car);
  }
  t.frames(200);
  for (size_t i = 0; i < cars.size(); ++i) {
    const Vec3 p = cars[i]->transform().position();
    // Read after the frames, because a car may have rolled away from its spot; relative to the
    // origin, the ground's own height of -1.7 drops out of the comparison.
    const Vec3 local = p - origin;
    const float ground = perlinNoise((local.x + origin.x) / 5.f, origin.z / 5.f * 5.f);
    EXPECT_GT(local.y, ground - 0.3f) << "car " << i << " sank through at " << local.x << ", " << local.z;
    EXPECT_LT(local.y, ground + 1.5f) << "car " << i << " stands on the ground";
  }
}

}  // namespace
}  // namespace tr::test
