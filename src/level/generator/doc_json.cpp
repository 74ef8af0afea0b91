/*
 * Builds JSON fragments that callers nest into a document: small builders make meshes, colliders
 * and objects, and the add functions attach them to a parent. Lengths and angles pass through one
 * rounding helper.
 */
#include "level/generator/doc_json.h"

#include <cmath>

namespace tr::doc {

namespace {
// Rounds to two decimals: 1.236 becomes 1.24, and -0.004 rounds to negative zero, which is
// returned as plain 0.
double cm(float v) {
  double r = std::round(double(v) * 100.0) / 100.0;
  return r == 0 ? 0.0 : r;  // no "-0"
}
}  // namespace

Json vec(glm::vec3 v) { return Json::array({cm(v.x), cm(v.y), cm(v.z)}); }

Json object(const std::string& name, glm::vec3 position, float yawDegrees) {
  Json o = {{"name", name}, {"position", vec(position)}};
  if (yawDegrees != 0) o["rotation"] = Json::array({0, cm(yawDegrees), 0});
  return o;
}

// The list is created on the first add. The returned reference points into that array, so adding
// another child to the same parent can invalidate it.
Json& addChild(Json& parent, Json child) {
  parent["children"].push_back(std::move(child));
  return parent["children"].back();
}

Json& addComponent(Json& o, Json component) {
  o["components"].push_back(std::move(component));
  return o["components"].back();
}

Json boxMesh(glm::vec3 size) { return {{"shape", "box"}, {"size", vec(size)}}; }

Json renderer(Json mesh, const std::string& material) {
  return {{"type", "MeshRenderer"}, {"mesh", std::move(mesh)}, {"materials", Json::array({material})}};
}

Json boxRenderer(glm::vec3 size, const std::string& material) { return renderer(boxMesh(size), material); }

Json cylinderMesh(float radius, float height) {
  return {{"shape", "cylinder"}, {"radius", cm(radius)}, {"height", cm(height)}};
}

// Center and trigger are written only when they differ from the defaults.
Json boxCollider(glm::vec3 size, glm::vec3 center, bool trigger) {
  Json c = {{"type", "BoxCollider"}, {"size", vec(size)}};
  if (center != glm::vec3(0)) c["center"] = vec(center);
  if (trigger) c["isTrigger"] = true;
  return c;
}

Json visualBox(const std::string& name, glm::vec3 position, glm::vec3 size, const std::string& material, float yaw) {
  Json o = object(name, position, yaw);
  addComponent(o, boxRenderer(size, material));
  return o;
}

}  // namespace tr::doc
