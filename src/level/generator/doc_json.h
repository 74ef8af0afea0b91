// Small builders for the JSON of generated prefab documents: objects with a
// pose, mesh renderers and colliders, with numbers rounded to centimetres
// so the documents stay small.
#pragma once
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

namespace tr::doc {

using Json = nlohmann::json;

Json vec(glm::vec3 v);
Json object(const std::string& name, glm::vec3 position, float yawDegrees = 0);
Json& addChild(Json& parent, Json child);
Json& addComponent(Json& o, Json component);
Json boxMesh(glm::vec3 size);
Json renderer(Json mesh, const std::string& material);
Json boxRenderer(glm::vec3 size, const std::string& material);
Json cylinderMesh(float radius, float height);  // along y
Json boxCollider(glm::vec3 size, glm::vec3 center = glm::vec3(0), bool trigger = false);
// A visual box child: an object with a box renderer and no collider.
Json visualBox(const std::string& name, glm::vec3 position, glm::vec3 size, const std::string& material, float yaw = 0);

}  // namespace tr::doc
