// A mesh asset: positions, normals, uvs and triangles, shared by the
// renderers and colliders that use it. Built-in shapes come by name in
// scene files ("box", "cylinder", "sphere", "plane", or an object such as
// {"shape": "plane", "size": [40, 40], "subdiv": [20, 20]}, or
// {"shape": "boxes", "parts": [{"size": [2, 1, 4], "center": [0, 0.5, 0]}, ...]});
// code can build
// meshes at run time and edit them (call changed() afterwards).
// The built-in meshes are cached per engine.
// Normals and uvs are read only by drawing: an engine that draws nothing
// (headless) leaves them out of large shapes loaded from scene files and of
// the shaped ground (renderDataWanted()).
// A component that shows a mesh says so through MeshSource, so a mesh
// collider can take its object's mesh without knowing the renderer.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/field_traits.h"
#include "platform/core/math.h"

namespace tr {

class Mesh {
 public:
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uvs;
  std::vector<uint32_t> indices;
  Vec3 boundsMin{0}, boundsMax{0};

  // Shapes: all centred on the origin.
  static std::shared_ptr<Mesh> box(Vec3 size = Vec3(1));
  static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 1, int segments = 16);  // along y
  static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int segments = 12, int rings = 8);
  static std::shared_ptr<Mesh> plane(Vec2 size = Vec2(10), int subdivX = 1, int subdivZ = 1);  // in xz, facing +y
  // Several boxes in one mesh, each with its size and its centre in the
  // mesh's space: a body built of blocks that paints as one piece.
  struct BoxPart {
    Vec3 size{1};
    Vec3 center{0};
  };
  static std::shared_ptr<Mesh> boxes(const std::vector<BoxPart>& parts);
  // One shared instance per built-in name ("box", ...), for scene files.
  static std::shared_ptr<Mesh> builtin(const std::string& name);

  // Whether meshes built now, for the current engine, keep what only drawing
  // reads (normals, uvs). False until a renderer asks for them: it opens
  // before the scenes it draws load, so an engine without one builds large
  // meshes from positions and triangles alone.
  static bool renderDataWanted();
  static void wantRenderData();
  // Frees the normals and uvs (positions, triangles and bounds stay).
  void dropRenderData();

  void recalculateBounds();
  void recalculateNormals();  // flat shading: per-face normals
  // Bumps the version so renderers and colliders pick the change up.
  void changed() { ++version; }
  uint64_t version = 1;
  uint32_t gpuHandle = 0;  // renderer's upload
  uint64_t gpuVersion = 0;
};

// Implemented by components that carry a mesh of their object (the mesh
// renderer); read by those that need one (the mesh collider).
class MeshSource {
 public:
  virtual std::shared_ptr<Mesh> sourceMesh() const = 0;

 protected:
  ~MeshSource() = default;
};

template <>
struct FieldTraits<std::shared_ptr<Mesh>> {
  static bool load(const nlohmann::json& j, std::shared_ptr<Mesh>& v, LoadContext& ctx);
  static void copy(std::shared_ptr<Mesh>& d, const std::shared_ptr<Mesh>& s, CopyContext&) { d = s; }
  static nlohmann::json dump(const std::shared_ptr<Mesh>& v) { return v ? nlohmann::json(v->name) : nullptr; }
};

}  // namespace tr
