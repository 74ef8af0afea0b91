#include "platform/render/scene_collector.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/gpu_resources.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"

namespace tr {
namespace {

// The material that colours the whole renderer: the first, unless one of
// several is the paintable body ("bodycolor"), so repainting a car shows.
const Material* colouringMaterial(const MeshRenderer& r) {
  const Material* first = nullptr;
  for (const auto& m : r.materials) {
    if (!m) continue;
    if (!first) first = m.get();
    if (r.materials.size() > 1 && m->name.find("bodycolor") != std::string::npos) return m.get();
  }
  return first;
}

Vec3 rgb(const Color& c) { return Vec3(c); }

}  // namespace

void collectScene(const World& world, const Camera& camera, float aspect, GpuResources& gpu, SceneDraw& out) {
  out.items.clear();
  out.particles.clear();
  out.view = camera.viewMatrix();
  out.proj = camera.projectionMatrix(aspect);
  out.cameraPos = camera.transform().position();

  const std::shared_ptr<SkyMaterial> sky = RenderSettings::skybox();
  out.drawSky = camera.clearToSky;
  out.clearColor = camera.backgroundColor;
  if (sky) {
    out.skyTop = rgb(sky->top);
    out.skyHorizon = rgb(sky->horizon);
    out.skyBottom = rgb(sky->bottom);
    out.fogColor = rgb(sky->fogColor);
    out.ambient = rgb(sky->ambient);
    out.lightDir = sky->sunDirection;
  }
  out.fogMode = FogMode::Linear;
  out.fogStart = RenderSettings::fogStart();
  out.fogEnd = RenderSettings::fogEnd();

  // The first enabled light shines along its forward; without one the
  // sky's sun lights the scene.
  const Light* light = nullptr;
  for (const Light* l : world.findObjectsOfType<Light>())
    if (l->isActiveAndEnabled()) {
      light = l;
      break;
    }
  if (light) {
    out.lightDir = light->transform().forward();
    out.lightColor = rgb(light->color) * light->intensity;
  } else {
    out.lightColor = Vec3(1.0f, 0.97f, 0.9f);
  }

  for (const MeshRenderer* r : world.findObjectsOfType<MeshRenderer>()) {
    if (!r->isActiveAndEnabled() || !r->mesh) continue;
    const std::vector<MeshHandle>& parts = gpu.meshParts(r->mesh);
    if (parts.empty()) continue;
    DrawItem item;
    item.model = r->transform().worldMatrix();
    if (const Material* m = colouringMaterial(*r)) {
      item.color = m->color;
      item.texture = gpu.texture(m->texture);
      item.unlit = m->unlit;
    }
    // A big mesh comes in pieces, each culled on its own.
    for (MeshHandle part : parts) {
      item.mesh = part;
      out.items.push_back(item);
    }
  }

  for (const ParticleSystem* ps : world.findObjectsOfType<ParticleSystem>()) {
    if (!ps->isActiveAndEnabled()) continue;
    for (const auto& p : ps->particles()) {
      ParticleDraw d;
      d.position = p.pos;
      d.size = ps->size;
      d.color = p.color;
      // Fades out over its life.
      d.color.a *= p.life > 0 ? glm::clamp(1.0f - p.age / p.life, 0.0f, 1.0f) : 0.0f;
      out.particles.push_back(d);
    }
  }
}

}  // namespace tr
