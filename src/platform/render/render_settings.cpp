#include "platform/core/engine_local.h"
#include "platform/render/render_settings.h"

#include <map>
#include <optional>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"

namespace tr {
namespace {
struct Skies {
  // The asset folder the skies were read from (see the material library).
  std::optional<std::string> loadedFrom;
  std::map<std::string, std::shared_ptr<SkyMaterial>, std::less<>> byName;
  void load() {
    std::string dir = Engine::current() ? Engine::current()->assetDir() : std::string("assets");
    if (loadedFrom == dir) return;
    loadedFrom = dir;
    byName.clear();
    std::string file = dir + "/skies.json";
    nlohmann::json doc;
    std::string err;
    if (!SceneLoader::readJson(file, doc, err)) {
      Log::warning("RenderSettings", err);
      return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      LoadContext ctx(file);
      ctx.pushObject(it.key());
      auto s = std::make_shared<SkyMaterial>();
      s->name = it.key();
      const auto& j = it.value();
      bool ok = j.is_object();
      for (auto [k, c] : {std::pair{"top", &s->top}, {"horizon", &s->horizon}, {"bottom", &s->bottom},
                          {"fog", &s->fogColor}, {"ambient", &s->ambient}})
        if (ok && j.contains(k)) {
          ctx.pushField(k);
          ok = FieldTraits<Color>::load(j[k], *c, ctx);
          ctx.popField();
        }
      if (ok && j.contains("sun")) ok = FieldTraits<Vec3>::load(j["sun"], s->sunDirection, ctx);
      if (!ok) {
        for (auto& e : ctx.errors()) Log::error("RenderSettings", e);
        if (ctx.errors().empty()) Log::error("RenderSettings", "'" + file + "': sky '" + it.key() + "' is not an object");
        continue;
      }
      byName[it.key()] = s;
    }
  }
};
Skies& skies() {
  return engineLocal<Skies>();
}
struct Settings {
  std::shared_ptr<SkyMaterial> sky = std::make_shared<SkyMaterial>();
  float fogStart = 60, fogEnd = 260;
};
Settings& st() {
  return engineLocal<Settings>();
}
}  // namespace

std::shared_ptr<SkyMaterial> SkyMaterial::named(const std::string& name, std::string* error) {
  skies().load();
  auto it = skies().byName.find(name);
  if (it == skies().byName.end()) {
    if (error) *error = "no sky named '" + name + "' in skies.json";
    return nullptr;
  }
  return it->second;
}

bool FieldTraits<std::shared_ptr<SkyMaterial>>::load(const nlohmann::json& j, std::shared_ptr<SkyMaterial>& v,
                                                      LoadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return true;
  }
  if (!j.is_string()) return ctx.fail("a sky is a name from skies.json");
  std::string err;
  v = SkyMaterial::named(j.get<std::string>(), &err);
  return v ? true : ctx.fail(err);
}

std::shared_ptr<SkyMaterial> RenderSettings::skybox() { return st().sky; }
void RenderSettings::setSkybox(std::shared_ptr<SkyMaterial> s) {
  if (s) st().sky = std::move(s);
}
float RenderSettings::fogStart() { return st().fogStart; }
float RenderSettings::fogEnd() { return st().fogEnd; }
void RenderSettings::setFog(float a, float b) {
  st().fogStart = a;
  st().fogEnd = b;
}

void RenderSettings::applySceneSettings(const nlohmann::json& s) {
  st() = Settings{};
  if (!s.is_object()) return;
  if (s.contains("sky") && s["sky"].is_string()) {
    std::string err;
    if (auto sky = SkyMaterial::named(s["sky"].get<std::string>(), &err))
      st().sky = sky;
    else
      Log::error("RenderSettings", err);
  }
  if (s.contains("fog") && s["fog"].is_array() && s["fog"].size() == 2 && s["fog"][0].is_number() &&
      s["fog"][1].is_number())
    setFog(s["fog"][0].get<float>(), s["fog"][1].get<float>());
}

}  // namespace tr
