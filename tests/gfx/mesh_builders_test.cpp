// Mesh generators and mesh editing helpers: counts, faceted outward normals
// that agree with the winding, bounds, and normals after reshaping.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/gfx/mesh_builders.h"

namespace tr {
namespace {

// Every triangle: winding gives a normal pointing away from the centre, and
// each corner's stored normal matches it (flat shading).
void expectFacetedAndOutward(const MeshData& m) {
  // A failed assert here returns from this helper only, and the calling test goes on. The size
  // checks come first because the loop indexes normals by position index and reads indices three
  // at a time.
  ASSERT_EQ(m.normals.size(), m.positions.size());
  ASSERT_EQ(m.uvs.size(), m.positions.size());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (size_t i = 0; i < m.indices.size(); i += 3) {
    const glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
                    c = m.positions[m.indices[i + 2]];
    // The cross product follows the right-hand rule, so corners that run counter-clockwise as seen
    // from outside give an outward vector. Its length is twice the triangle's area.
    const glm::vec3 n = glm::cross(b - a, c - a);
    // Normalizing a zero-length vector would give NaN and fail the checks below.
    if (glm::length(n) < 1e-9f) continue;  // pole slivers
    const glm::vec3 face = glm::normalize(n);
    // The triangle's centroid stands in for the outward direction. That holds only for convex
    // shapes around the origin, so a mesh moved away from it could fail here.
    EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f), 0.0f) << "triangle " << i / 3 << " faces inward";
    for (int k = 0; k < 3; ++k) {
      // For unit vectors 0.999 is the cosine of about 2.6 degrees, which leaves room for rounding
      // but not for normals averaged between faces.
      EXPECT_GT(glm::dot(m.normals[m.indices[i + k]], face), 0.999f) << "triangle " << i / 3 << " corner " << k;
    }
  }
}

TEST(MeshBuilders, BoxHas24VerticesAnd36IndicesWithOutwardNormals) {
  const MeshData box = makeBox(glm::vec3(2.0f, 1.0f, 4.0f));
  // Corners are not shared between faces, as each face needs its own normal: 6 faces of 4 corners
  // make 24 vertices, and 6 faces of 2 triangles make 36 indices.
  EXPECT_EQ(box.positions.size(), 24u);
  EXPECT_EQ(box.indices.size(), 36u);
  expectFacetedAndOutward(box);
  // The box is centred on the origin, so each bound is half the size: 4 along z gives -2 to 2.
  // Halves are exact in floating point, hence the exact comparison.
  EXPECT_EQ(box.boundsMin, glm::vec3(-1.0f, -0.5f, -2.0f));
  EXPECT_EQ(box.boundsMax, glm::vec3(1.0f, 0.5f, 2.0f));
  // Each of the six axis directions appears on exactly four vertices.
  for (glm::vec3 axis : {glm::vec3(1, 0, 0), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, -1, 0),
                         glm::vec3(0, 0, 1), glm::vec3(0, 0, -1)}) {
    int count = 0;
    for (const glm::vec3& n : box.normals) count += glm::dot(n, axis) > 0.999f ? 1 : 0;
    EXPECT_EQ(count, 4);
  }
}

TEST(MeshBuilders, BoxFrontFaceUvsAreUprightFromOutside) {
  const MeshData box = makeBox(glm::vec3(2.0f));
  for (size_t i = 0; i < box.positions.size(); ++i) {
    // Only the +Z face is checked. With a size of 2 its corners lie at -1 and 1, so the top left
    // corner (-1, 1) must get uv (0, 0) and the bottom right one (1, 1).
    if (box.normals[i].z < 0.999f) continue;
    // +Z face seen from +Z: x grows to the right = u, y up = v down.
    EXPECT_FLOAT_EQ(box.uvs[i].x, (box.positions[i].x + 1.0f) * 0.5f);
    EXPECT_FLOAT_EQ(box.uvs[i].y, (1.0f - box.positions[i].y) * 0.5f);
  }
}

// The subdivisions asked for and the number of grid cells expected from them, which differs from
// their product when they are clamped.
struct PlaneCase {
  int subdivX, subdivZ;
  size_t cells;
};
// GoogleTest finds this by argument lookup and prints the case as "4x3" instead of raw bytes.
void PrintTo(const PlaneCase& c, std::ostream* os) { *os << c.subdivX << "x" << c.subdivZ; }

class PlaneSubdivision : public ::testing::TestWithParam<PlaneCase> {};

TEST_P(PlaneSubdivision, EachTriangleOwnsItsVertices) {
  const PlaneCase& c = GetParam();
  const MeshData plane = makePlane(glm::vec2(10.0f, 20.0f), c.subdivX, c.subdivZ);
  // Two triangles per cell with no shared vertices: 4x3 gives 12 cells and 72 vertices. This is
  // what lets each triangle keep a flat normal after the ground is reshaped.
  EXPECT_EQ(plane.positions.size(), c.cells * 6);
  EXPECT_EQ(plane.indices.size(), c.cells * 6);
  for (const glm::vec3& n : plane.normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
  for (size_t i = 0; i < plane.indices.size(); i += 3) {
    const glm::vec3 a = plane.positions[plane.indices[i]], b = plane.positions[plane.indices[i + 1]],
                    c2 = plane.positions[plane.indices[i + 2]];
    EXPECT_GT(glm::cross(b - a, c2 - a).y, 0.0f) << "counter-clockwise from above";
  }
  EXPECT_EQ(plane.boundsMin, glm::vec3(-5.0f, 0.0f, -10.0f));
  EXPECT_EQ(plane.boundsMax, glm::vec3(5.0f, 0.0f, 10.0f));
}

// The last case asks for 0 and -2 subdivisions and expects one cell, so counts below one must be
// raised to one.
INSTANTIATE_TEST_SUITE_P(Counts, PlaneSubdivision,
                         ::testing::Values(PlaneCase{1, 1, 1}, PlaneCase{4, 3, 12}, PlaneCase{16, 16, 256},
                                           PlaneCase{0, -2, 1}));

TEST(MeshBuilders, PlaneUvsSpanZeroToOneFromMinusXMinusZ) {
  const MeshData plane = makePlane(glm::vec2(4.0f), 2, 2);
  for (size_t i = 0; i < plane.positions.size(); ++i) {
    // Across a width of 4, x = -2 gives 0, x = 0 gives 0.5 and x = 2 gives 1; v follows z in the
    // same way.
    EXPECT_FLOAT_EQ(plane.uvs[i].x, plane.positions[i].x / 4.0f + 0.5f);
    EXPECT_FLOAT_EQ(plane.uvs[i].y, plane.positions[i].z / 4.0f + 0.5f);
  }
}

struct ShapeCase {
  const char* name;
  std::function<MeshData()> make;
  size_t vertices, indices;
  glm::vec3 boundsMin, boundsMax;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

// A three-sided rim has points at 0, 120 and 240 degrees from +Z, so x reaches only 0.866 of the
// radius while z runs from -0.5 to 1.
const float kSin120 = 0.8660254f;

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeTest, IsFacetedOutwardAndBounded) {
  const MeshData m = GetParam().make();
  EXPECT_EQ(m.positions.size(), GetParam().vertices);
  EXPECT_EQ(m.indices.size(), GetParam().indices);
  expectFacetedAndOutward(m);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(m.boundsMax[k], GetParam().boundsMax[k], 1e-5f);
    EXPECT_NEAR(m.boundsMin[k], GetParam().boundsMin[k], 1e-5f);
  }
}

// Worked through, Cylinder8 has 32 + 18 = 50 vertices and 48 + 48 = 96 indices, and Sphere8x4 has
// 112 and 144. The clamped sphere asks for 2 segments and 1 ring but is expected to have 3 and 2,
// leaving just the two pole rows.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeTest,
    ::testing::Values(
        // Sides: 4 vertices / 6 indices each; caps: a centre plus the rim, 3 indices per segment.
        ShapeCase{"Cylinder8", [] { return makeCylinder(1.0f, 2.0f, 8); }, 8 * 4 + 2 * 9, 8 * 6 + 2 * 8 * 3,
                  glm::vec3(-1.0f), glm::vec3(1.0f)},
        ShapeCase{"CylinderClampsToThreeSides", [] { return makeCylinder(1.0f, 1.0f, 1); }, 3 * 4 + 2 * 4,
                  3 * 6 + 2 * 3 * 3, glm::vec3(-kSin120, -0.5f, -0.5f), glm::vec3(kSin120, 0.5f, 1.0f)},
        // Poles: triangles (3 vertices, 3 indices); between: quads (4, 6).
        ShapeCase{"Sphere8x4", [] { return makeSphere(2.0f, 8, 4); }, 8 * (3 + 3 + 4 + 4), 8 * (3 + 3 + 6 + 6),
                  glm::vec3(-2.0f), glm::vec3(2.0f)},
        ShapeCase{"SphereClamped", [] { return makeSphere(1.0f, 2, 1); }, 3 * (3 + 3), 3 * (3 + 3),
                  glm::vec3(-kSin120, -1.0f, -0.5f), glm::vec3(kSin120, 1.0f, 1.0f)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MeshData, FlatNormalsFollowReshapedGround) {
  MeshData ground = makePlane(glm::vec2(4.0f), 4, 4);
  // Tilt the ground into a ramp rising along +X: y = x / 2.
  for (glm::vec3& p : ground.positions) p.y = p.x * 0.5f;
  // Editing positions directly leaves the stored normals and bounds stale, so both must be
  // recomputed.
  recomputeFlatNormals(ground);
  recomputeBounds(ground);
  // The ramp climbs along (1, 0.5, 0), and (-0.5, 1, 0) is perpendicular to it: -0.5 + 0.5 = 0.
  const glm::vec3 expected = glm::normalize(glm::vec3(-0.5f, 1.0f, 0.0f));
  for (const glm::vec3& n : ground.normals) EXPECT_GT(glm::dot(n, expected), 0.9999f);
  EXPECT_FLOAT_EQ(ground.boundsMin.y, -1.0f);
  EXPECT_FLOAT_EQ(ground.boundsMax.y, 1.0f);
}

TEST(MeshData, FlatNormalsOfAPeakStayPerFace) {
  MeshData ground = makePlane(glm::vec2(2.0f), 2, 2);
  for (glm::vec3& p : ground.positions) {
    // The middle point has a separate copy in each triangle that touches it. All copies must rise
    // together or the surface would tear open.
    if (glm::length(glm::vec2(p.x, p.z)) < 1e-6f) p.y = 1.0f;  // raise the middle vertex copies
  }
  recomputeFlatNormals(ground);
  // Every triangle keeps one normal for its three corners, and the faces
  // lean different ways.
  std::vector<glm::vec3> faceNormals;
  for (size_t i = 0; i < ground.indices.size(); i += 3) {
    const glm::vec3 n = ground.normals[ground.indices[i]];
    EXPECT_EQ(n, ground.normals[ground.indices[i + 1]]);
    EXPECT_EQ(n, ground.normals[ground.indices[i + 2]]);
    EXPECT_GT(n.y, 0.0f);
    faceNormals.push_back(n);
  }
  // A plane left flat would give a dot product of 1 here.
  EXPECT_LT(glm::dot(faceNormals.front(), faceNormals.back()), 0.99f);
}

TEST(MeshData, BoundsOfAnEmptyMeshAreZero) {
  MeshData empty;
  // A non-zero start shows that the zero is written by recomputeBounds and is not just left over.
  empty.boundsMin = glm::vec3(5.0f);
  recomputeBounds(empty);
  EXPECT_EQ(empty.boundsMin, glm::vec3(0.0f));
  EXPECT_EQ(empty.boundsMax, glm::vec3(0.0f));
}

TEST(MeshData, DegenerateTrianglesGetUpNormals) {
  MeshData m;
  // Three coinciding corners have no direction to take a normal from, and the fourth vertex
  // belongs to no triangle. Both kinds must still end up with a usable normal.
  m.positions = {glm::vec3(0), glm::vec3(0), glm::vec3(0), glm::vec3(1)};
  m.indices = {0, 1, 2};
  recomputeFlatNormals(m);
  ASSERT_EQ(m.normals.size(), 4u);
  for (const glm::vec3& n : m.normals) EXPECT_EQ(n, glm::vec3(0, 1, 0));
}

TEST(MeshData, AppendMeshTransformsAndKeepsMirroredPartsOutward) {
  MeshData car = makeBox(glm::vec3(2.0f, 1.0f, 4.0f));
  const MeshData wheel = makeCylinder(0.4f, 0.3f, 6);
  glm::mat4 left = glm::translate(glm::mat4(1.0f), glm::vec3(-1.2f, -0.5f, 1.2f));
  // The rotation applies to the vertices before the translation and turns the cylinder's axis from
  // Y to X, like an axle.
  left = glm::rotate(left, glm::radians(90.0f), glm::vec3(0, 0, 1));
  // The mirror applies last and moves the wheel to x = 1.2. It also reverses the winding, which
  // appendMesh has to undo.
  const glm::mat4 right = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f)) * left;  // mirrored
  appendMesh(car, wheel, left);
  appendMesh(car, wheel, right);
  EXPECT_EQ(car.positions.size(), 24u + 2 * wheel.positions.size());
  EXPECT_EQ(car.indices.size(), 36u + 2 * wheel.indices.size());
  // The wheel's centre at 1.2 plus half its 0.3 width gives 1.35.
  EXPECT_NEAR(car.boundsMin.x, -1.35f, 1e-5f);
  EXPECT_NEAR(car.boundsMax.x, 1.35f, 1e-5f);
  EXPECT_NEAR(car.boundsMin.y, -0.5f - 0.4f * std::sin(glm::radians(60.0f)), 1e-5f);  // six-sided wheel
  // Winding and normals still agree after mirroring.
  for (size_t i = 36; i < car.indices.size(); i += 3) {
    const glm::vec3 a = car.positions[car.indices[i]], b = car.positions[car.indices[i + 1]],
                    c = car.positions[car.indices[i + 2]];
    EXPECT_GT(glm::dot(glm::cross(b - a, c - a), car.normals[car.indices[i]]), 0.0f);
  }
}

TEST(MeshData, AppendFillsMissingArrays) {
  MeshData dst;
  MeshData src;
  // With these corners the cross product is (0, 1, 0), so the normal filled in must point up.
  src.positions = {glm::vec3(0), glm::vec3(1, 0, 0), glm::vec3(0, 0, -1)};
  src.indices = {0, 1, 2};
  appendMesh(dst, src, glm::mat4(1.0f));
  ASSERT_EQ(dst.normals.size(), 3u);
  ASSERT_EQ(dst.uvs.size(), 3u);
  EXPECT_GT(dst.normals[0].y, 0.999f);
}

struct ProblemCase {
  const char* name;
  std::function<void(MeshData&)> breakIt;
  const char* problem;
};
void PrintTo(const ProblemCase& c, std::ostream* os) { *os << c.name; }

class MeshProblemTest : public ::testing::TestWithParam<ProblemCase> {};

TEST_P(MeshProblemTest, NamesWhatIsWrong) {
  MeshData m = makeBox(glm::vec3(1.0f));
  GetParam().breakIt(m);
  EXPECT_STREQ(meshDataProblem(m), GetParam().problem);
}

// Each case damages a valid box of 24 vertices and 36 indices, so index 24 is the first invalid
// one. NoVertices leaves 24 normals behind, so the vertex check must come before the count
// comparison.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeshProblemTest,
    ::testing::Values(ProblemCase{"Fine", [](MeshData&) {}, ""},
                      ProblemCase{"NoNormalsIsFine", [](MeshData& m) { m.normals.clear(); }, ""},
                      ProblemCase{"NoVertices", [](MeshData& m) { m.positions.clear(); }, "mesh has no vertices"},
                      ProblemCase{"ShortNormals", [](MeshData& m) { m.normals.pop_back(); },
                                  "normal count differs from vertex count"},
                      ProblemCase{"ShortUvs", [](MeshData& m) { m.uvs.resize(3); }, "uv count differs from vertex count"},
                      ProblemCase{"NoTriangles", [](MeshData& m) { m.indices.clear(); }, "mesh has no triangles"},
                      ProblemCase{"PartialTriangle", [](MeshData& m) { m.indices.pop_back(); },
                                  "index count is not a multiple of three"},
                      ProblemCase{"IndexPastEnd", [](MeshData& m) { m.indices[4] = 24; }, "index past the last vertex"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tr
