/*
 * Keeps the engine's current sky and fog, and a library of named skies read from skies.json. A
 * lookup by name first makes sure the library belongs to the current asset file. A sky that is set
 * goes through applyLook, which settles the fog in force and recolours the shared materials. The
 * scene's own fog is stored apart from the fog in force, so that it can come back when a sky with
 * its own distances is replaced.
 */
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
  // The asset file the skies were read from (see the material library).
  std::optional<std::string> loadedFrom;
  std::map<std::string, std::shared_ptr<SkyMaterial>, std::less<>> byName;
  void load() {
    // Keeps the fallback source alive while the reference below points into it.
    std::shared_ptr<const AssetSource> own;
    const AssetSource& assets = Engine::current() ? Engine::current()->assets() : *(own = AssetSource::folder("assets"));
    std::string file = assets.nameOf("skies.json");
    if (loadedFrom == file) return;
    // Recorded before the read, so a file that fails to load is not read again, nor its warning
    // repeated, at each lookup. A different path clears the library and loads anew.
    loadedFrom = file;
    byName.clear();
    nlohmann::json doc;
    std::string err;
    if (!SceneLoader::readJson(assets, "skies.json", doc, err)) {
      Log::warning("RenderSettings", err);
      return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      LoadContext ctx(file);
      ctx.pushObject(it.key());
      auto s = std::make_shared<SkyMaterial>();
      s->name = it.key();
      const auto& j = it.value();
      // Turns false at the first bad value and skips the fields after it, so one bad colour or sun
      // drops the whole sky. Absent fields keep the defaults of SkyMaterial.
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
        // A value that is not an object never reached a field load, so ctx holds no error and the
        // message is made here.
        if (ctx.errors().empty()) Log::error("RenderSettings", "'" + file + "': sky '" + it.key() + "' is not an object");
        continue;
      }
      // The ground look: a bad part of it is logged and left out; the sky stays.
      if (j.contains("ground")) loadGround(j["ground"], *s, ctx);
      if (j.contains("fogStart") || j.contains("fogEnd")) loadFog(j, *s, ctx);
      byName[it.key()] = s;
    }
  }
  static void loadGround(const nlohmann::json& g, SkyMaterial& s, LoadContext& ctx) {
    ctx.pushField("ground");
    if (!g.is_object()) {
      Log::error("RenderSettings", ctx.where() + ": the ground look maps material names to colours; it is skipped");
      ctx.popField();
      return;
    }
    for (auto t = g.begin(); t != g.end(); ++t) {
      ctx.pushField(t.key());
      // The colour's own error goes into this separate context; the message below stands in for it
      // and takes the place from ctx.
      LoadContext one(ctx.file());
      Color c;
      std::string err;
      // An entry must read as a colour and then name a known material; groundTints receives just
      // those that pass both.
      if (!FieldTraits<Color>::load(t.value(), c, one))
        Log::error("RenderSettings", ctx.where() + ": not a colour (" + t.value().dump() + "); that tint is skipped");
      else if (!Material::named(t.key(), &err))
        Log::error("RenderSettings", ctx.where() + ": " + err + "; that tint is skipped");
      else
        s.groundTints.emplace_back(t.key(), c);
      ctx.popField();
    }
    ctx.popField();
  }
  static void loadFog(const nlohmann::json& j, SkyMaterial& s, LoadContext& ctx) {
    // An absent key becomes null and fails the number test, so giving one distance without the
    // other is an error too. 40 and 200 are accepted; 200 and 200 are refused, as start must be
    // below end.
    const nlohmann::json a = j.value("fogStart", nlohmann::json()), b = j.value("fogEnd", nlohmann::json());
    if (a.is_number() && b.is_number() && a.get<float>() >= 0 && a.get<float>() < b.get<float>()) {
      s.hasFog = true;
      s.fogStart = a.get<float>();
      s.fogEnd = b.get<float>();
      return;
    }
    Log::error("RenderSettings", ctx.where() + ": \"fogStart\" and \"fogEnd\" must both be numbers, 0 <= start < end (" +
                                     a.dump() + ", " + b.dump() + "); the scene's own fog stays with this sky");
  }
};
Skies& skies() {
  return engineLocal<Skies>();
}
struct Settings {
  std::shared_ptr<SkyMaterial> sky = std::make_shared<SkyMaterial>();
  float fogStart = 60, fogEnd = 260;            // in force
  float sceneFogStart = 60, sceneFogEnd = 260;  // the scene's own
};
Settings& st() {
  return engineLocal<Settings>();
}
// The sky's ground look replaces the one in force.
void applyLook(const SkyMaterial& sky) {
  Settings& s = st();
  // Falls back to the scene's own pair because the pair in force may still be the previous sky's.
  // With scene fog 60 to 260, a sky with 20 to 90 puts 20 to 90 in force, and a next sky without
  // fog brings back 60 to 260.
  s.fogStart = sky.hasFog ? sky.fogStart : s.sceneFogStart;
  s.fogEnd = sky.hasFog ? sky.fogEnd : s.sceneFogEnd;
  // Runs with an empty list as well, since a sky without a ground look must still end the previous
  // sky's tints.
  for (const std::string& name : Material::recolourShared(sky.groundTints))
    Log::warning("RenderSettings", "sky '" + sky.name + "': no material named '" + name + "' to tint; skipped");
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
  if (!s) return;
  st().sky = std::move(s);
  applyLook(*st().sky);
}
float RenderSettings::fogStart() { return st().fogStart; }
float RenderSettings::fogEnd() { return st().fogEnd; }
// Writes both pairs, so the new distances show at once even under a sky with its own fog, until
// applyLook next runs.
void RenderSettings::setFog(float a, float b) {
  st().fogStart = st().sceneFogStart = a;
  st().fogEnd = st().sceneFogEnd = b;
}

void RenderSettings::applySceneSettings(const nlohmann::json& s) {
  // Back to the defaults first, so a setting this scene leaves out does not keep the previous
  // scene's value.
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
  // Must come last: setFog has just put the scene's distances in force, and a sky with its own has
  // to replace them.
  applyLook(*st().sky);
}

}  // namespace tr
