/*
 * Keeps the library of shared materials and reads material values from JSON. Each lookup first
 * calls Library::load(), which reads the JSON files again only when the asset folder differs from
 * the last one. Recolouring changes the shared objects themselves and remembers the old colours,
 * so they can be put back before the next recolouring or reload. Scene fields end up either with a
 * library object or with a new inline material of their own.
 */
#include "platform/core/engine_local.h"
#include "platform/render/material.h"

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/render/texture.h"

namespace tr {
namespace {

// Only the keys present are changed, so values set beforehand, such as a base material's, stay.
// Each load stands before "&& ok" so that it still runs after an earlier failure and every bad
// field is reported.
bool fromJson(const nlohmann::json& j, Material& m, LoadContext& ctx) {
  if (!j.is_object()) return ctx.fail("a material is {\"color\": ..., \"texture\": ...}");
  if (j.contains("name") && j["name"].is_string()) m.name = j["name"].get<std::string>();
  bool ok = true;
  if (j.contains("color")) {
    ctx.pushField("color");
    ok = FieldTraits<Color>::load(j["color"], m.color, ctx) && ok;
    ctx.popField();
  }
  if (j.contains("texture")) ok = FieldTraits<std::shared_ptr<Texture>>::load(j["texture"], m.texture, ctx) && ok;
  if (j.contains("unlit")) ok = FieldTraits<bool>::load(j["unlit"], m.unlit, ctx) && ok;
  return ok;
}

struct Library {
  // The asset folder the library was read from: an engine over another
  // folder (tests run several in one process) reads its own materials.
  std::optional<std::string> loadedFrom;
  std::map<std::string, std::shared_ptr<Material>, std::less<>> byName;
  // The scene-wide recolouring in force, and what it replaced.
  Material::Recolouring recolouring;
  struct Replaced {
    std::shared_ptr<Material> material;
    Color original, given;
  };
  std::vector<Replaced> replaced;

  void load() {
    // Keeps the fallback source alive while the reference below points to it.
    std::shared_ptr<const AssetSource> own;
    const AssetSource& assets = Engine::current() ? Engine::current()->assets() : *(own = AssetSource::folder("assets"));
    std::string dir = assets.nameOf("materials");
    if (loadedFrom == dir) return;
    // Set before reading, so files that fail are not read and logged again at every lookup.
    loadedFrom = dir;
    // Must come before the clear: renderers may still hold the old materials, and replaced is what
    // can restore them.
    putBack();
    byName.clear();
    std::vector<std::string> files;
    for (auto& name : assets.list("materials"))
      if (name.ends_with(".json")) files.push_back("materials/" + name);
    for (auto& f : files) loadFile(assets, f);
    recolour();
  }
  // Newest first, so a name given twice ends with its colour from the file.
  void putBack() {
    // Say a white material was given red, then green. Backwards, green returns to red and red to
    // white; forwards, the first entry would not match and it would end red.
    for (auto it = replaced.rbegin(); it != replaced.rend(); ++it)
      if (it->material->color == it->given) it->material->color = it->original;
    replaced.clear();
  }
  std::vector<std::string> recolour() {
    std::vector<std::string> unknown;
    for (const auto& [name, colour] : recolouring) {
      auto it = byName.find(name);
      if (it == byName.end()) {
        unknown.push_back(name);
        continue;
      }
      // The old colour has to be saved before the next line overwrites it.
      replaced.push_back({it->second, it->second->color, colour});
      it->second->color = colour;
    }
    return unknown;
  }
  void loadFile(const AssetSource& assets, const std::string& rel) {
    const std::string file = assets.nameOf(rel);
    nlohmann::json doc;
    std::string err;
    if (!SceneLoader::readJson(assets, rel, doc, err)) {
      Log::error("Material", err);
      return;
    }
    if (!doc.is_object()) {
      Log::error("Material", "'" + file + "' must map names to materials");
      return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      LoadContext ctx(file);
      ctx.pushObject(it.key());
      auto m = std::make_shared<Material>();
      m->name = it.key();
      // A bad material is logged and skipped; the rest of its file still loads.
      if (!fromJson(it.value(), *m, ctx)) {
        for (auto& e : ctx.errors()) Log::error("Material", e);
        continue;
      }
      // A name met again replaces the earlier entry, in the order the files were listed.
      byName[it.key()] = m;
    }
  }
};
Library& lib() {
  return engineLocal<Library>();
}

}  // namespace

std::shared_ptr<Material> Material::named(const std::string& name, std::string* error) {
  lib().load();
  std::string n = name.starts_with("mat:") ? name.substr(4) : name;
  auto it = lib().byName.find(n);
  if (it == lib().byName.end()) {
    if (error) *error = "no material named '" + n + "' in " + lib().loadedFrom.value_or("materials") + "/";
    return nullptr;
  }
  return it->second;
}

std::vector<std::string> Material::recolourShared(const Recolouring& colours) {
  Library& l = lib();
  l.load();
  // Follows load(), which may itself have applied the previous recolouring to a newly read
  // library.
  l.putBack();
  l.recolouring = colours;
  return l.recolour();
}

// A name gives the shared object, while an object gives a new material at each load. An unknown
// name leaves v null; a faulty inline material leaves v as it was.
bool FieldTraits<std::shared_ptr<Material>>::load(const nlohmann::json& j, std::shared_ptr<Material>& v,
                                                   LoadContext& ctx) {
  if (j.is_null()) {
    v.reset();
    return true;
  }
  if (j.is_string()) {
    std::string err;
    v = Material::named(j.get<std::string>(), &err);
    return v ? true : ctx.fail(err);
  }
  auto m = std::make_shared<Material>();
  // Inline: optionally based on a library material ("base": "car_red").
  if (j.is_object() && j.contains("base") && j["base"].is_string()) {
    std::string err;
    // The copy takes the base's present colour, recolouring included, but later changes to the
    // base do not reach it.
    auto base = Material::named(j["base"].get<std::string>(), &err);
    if (!base) return ctx.fail(err);
    *m = *base;
  }
  if (!fromJson(j, *m, ctx)) return false;
  v = m;
  return true;
}

}  // namespace tr
