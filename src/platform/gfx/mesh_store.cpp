/*
 * Keeps meshes in GL buffers and hands out integer handles for them. Creating and updating both
 * check the data first, then go through one upload path that interleaves the vertices, fills the
 * buffers, measures bounds and files the mesh under its shape. The handle map and the shape index
 * are changed together, so a handle is never left in a shape after its buffers are deleted. GL
 * calls happen throughout, so the context has to be current, including at destruction.
 */
#include "platform/gfx/mesh_store.h"

#include <string>
#include <vector>

#include "platform/core/log.h"

namespace tr {
namespace {

constexpr const char* kLog = "GfxDevice@meshes";

// Bounds as given, or measured when the caller left them unset (both zero)
// or they do not contain the positions' extremes.
void boundsOf(const MeshData& data, glm::vec3* lo, glm::vec3* hi) {
  MeshData measured;
  measured.positions = data.positions;
  recomputeBounds(measured);
  // A mesh that really is a single point at the origin also counts as unset, and measuring gives
  // the same box.
  const bool unset = data.boundsMin == glm::vec3(0.0f) && data.boundsMax == glm::vec3(0.0f);
  const bool covers = glm::all(glm::lessThanEqual(data.boundsMin, measured.boundsMin)) &&
                      glm::all(glm::greaterThanEqual(data.boundsMax, measured.boundsMax));
  *lo = unset || !covers ? measured.boundsMin : data.boundsMin;
  *hi = unset || !covers ? measured.boundsMax : data.boundsMax;
}

}  // namespace

MeshStore::~MeshStore() {
  for (auto& [handle, mesh] : meshes_) {
    gl_.DeleteVertexArrays(1, &mesh.vao);
    gl_.DeleteBuffers(1, &mesh.vbo);
    gl_.DeleteBuffers(1, &mesh.ibo);
  }
}

MeshHandle MeshStore::create(const MeshData& data) {
  // Checked before any GL object is generated, so a refusal has nothing to clean up.
  const std::string problem = meshDataProblem(data);
  if (!problem.empty()) {
    Log::error(kLog, "cannot create mesh: " + problem);
    return 0;
  }
  GpuMesh mesh;
  gl_.GenVertexArrays(1, &mesh.vao);
  gl_.GenBuffers(1, &mesh.vbo);
  gl_.GenBuffers(1, &mesh.ibo);
  gl_.BindVertexArray(mesh.vao);
  gl_.BindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);  // recorded in the vertex array
  // Eight floats make 32 bytes per vertex: position at byte 0, normal at 12, uv at 24.
  constexpr GLsizei stride = 8 * sizeof(float);
  gl_.EnableVertexAttribArray(kAttrPosition);
  // The pointer call records the buffer bound to GL_ARRAY_BUFFER, so the vertex buffer must be
  // bound by now. It may still be empty: later BufferData calls keep the same buffer name, and
  // updates need no new layout.
  gl_.VertexAttribPointer(kAttrPosition, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  gl_.EnableVertexAttribArray(kAttrNormal);
  gl_.VertexAttribPointer(kAttrNormal, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  gl_.EnableVertexAttribArray(kAttrUv);
  gl_.VertexAttribPointer(kAttrUv, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  gl_.BindVertexArray(0);
  // Handles start at 1, which leaves 0 free as the failure result.
  const MeshHandle handle = next_++;
  upload(handle, mesh, data);
  meshes_.emplace(handle, mesh);
  return handle;
}

bool MeshStore::update(MeshHandle handle, const MeshData& data) {
  auto it = meshes_.find(handle);
  if (it == meshes_.end()) {
    Log::warning(kLog, "update of unknown mesh " + std::to_string(handle) + " ignored");
    return false;
  }
  const std::string problem = meshDataProblem(data);
  if (!problem.empty()) {
    Log::error(kLog, "mesh " + std::to_string(handle) + " kept as it was: " + problem);
    return false;
  }
  // Changes the stored entry in place, so pointers from find() stay valid and see the new index
  // count and bounds.
  upload(handle, it->second, data);
  return true;
}

void MeshStore::upload(MeshHandle handle, GpuMesh& mesh, const MeshData& data) {
  const size_t count = data.positions.size();
  MeshData withNormals;
  const std::vector<glm::vec3>* normals = &data.normals;
  // The normals are computed on a copy because `data` is const; the vertex loop then reads one
  // normal per position through the pointer.
  if (data.normals.empty()) {
    withNormals.positions = data.positions;
    withNormals.indices = data.indices;
    recomputeFlatNormals(withNormals);
    normals = &withNormals.normals;
  }
  std::vector<float> vertices;
  vertices.reserve(count * 8);
  for (size_t i = 0; i < count; ++i) {
    const glm::vec3& p = data.positions[i];
    const glm::vec3& n = (*normals)[i];
    const glm::vec2 uv = data.uvs.empty() ? glm::vec2(0.0f) : data.uvs[i];
    vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
  }
  // The element buffer binding belongs to the vertex array, so bind that
  // first rather than disturbing whichever array is current.
  gl_.BindVertexArray(mesh.vao);
  gl_.BindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
  // Goes to this mesh's index buffer through the vertex array bound above.
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
  gl_.BindVertexArray(0);
  mesh.indexCount = static_cast<GLsizei>(data.indices.size());
  boundsOf(data, &mesh.boundsMin, &mesh.boundsMax);
  mesh.sphere = sphereAroundBox(mesh.boundsMin, mesh.boundsMax);
  // MeshShapes refuses data without one normal per position, so it gets the copy when normals were
  // computed here. The uvs must be added to that copy, or meshes with different uvs would match.
  if (normals == &data.normals) {
    shapes_.file(handle, data);
  } else {
    withNormals.uvs = data.uvs;
    shapes_.file(handle, withNormals);
  }
}

void MeshStore::destroy(MeshHandle handle) {
  auto it = meshes_.find(handle);
  if (it == meshes_.end()) return;
  gl_.DeleteVertexArrays(1, &it->second.vao);
  gl_.DeleteBuffers(1, &it->second.vbo);
  gl_.DeleteBuffers(1, &it->second.ibo);
  meshes_.erase(it);
  // Without this, other meshes of the shape could still be directed to the deleted one for their
  // data.
  shapes_.remove(handle);
}

const GpuMesh* MeshStore::find(MeshHandle handle) const {
  // The pointer holds until this mesh is destroyed; adding other meshes doesn't move map entries.
  auto it = meshes_.find(handle);
  return it == meshes_.end() ? nullptr : &it->second;
}

}  // namespace tr
