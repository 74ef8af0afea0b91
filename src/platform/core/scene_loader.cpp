#include "platform/core/scene_loader.h"

#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/prefab_library.h"
#include "platform/core/reflect.h"
#include "platform/core/world.h"

namespace tr {
namespace {

bool loadVec3(const nlohmann::json& j, Vec3& v, LoadContext& ctx, const char* what) {
  ctx.pushField(what);
  bool ok = true;
  if (j.is_number() && std::string(what) == "scale") {
    v = Vec3(j.get<float>());
  } else {
    ok = FieldTraits<Vec3>::load(j, v, ctx);
  }
  ctx.popField();
  return ok;
}

struct Builder {
  LoadContext& ctx;
  SceneId scene;
  World& world;
  std::vector<GameObject*> built;  // roots of this file

  bool applyCommon(const nlohmann::json& e, GameObject& o) {
    bool ok = true;
    if (e.contains("tag")) {
      if (e["tag"].is_string())
        o.setTag(e["tag"].get<std::string>());
      else
        ok = ctx.fail("\"tag\" must be a string");
    }
    if (e.contains("active")) {
      if (e["active"].is_boolean())
        o.setActive(e["active"].get<bool>());
      else
        ok = ctx.fail("\"active\" must be true or false");
    }
    Vec3 v;
    if (e.contains("position") && (ok = loadVec3(e["position"], v, ctx, "position") && ok))
      o.transform().setLocalPosition(v);
    if (e.contains("rotation") && (ok = loadVec3(e["rotation"], v, ctx, "rotation") && ok))
      o.transform().setLocalEulerAngles(v);
    if (e.contains("scale") && (ok = loadVec3(e["scale"], v, ctx, "scale") && ok)) o.transform().setLocalScale(v);
    if (e.contains("components")) {
      const auto& cs = e["components"];
      if (!cs.is_array()) return ctx.fail("\"components\" must be a list");
      for (size_t i = 0; i < cs.size(); ++i) ok = addComponent(cs[i], o) && ok;
    }
    if (e.contains("children")) {
      const auto& ch = e["children"];
      if (!ch.is_array()) return ctx.fail("\"children\" must be a list");
      for (size_t i = 0; i < ch.size(); ++i) ok = buildObject(ch[i], &o) && ok;
    }
    return ok;
  }

  bool addComponent(const nlohmann::json& c, GameObject& o) {
    if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
      return ctx.fail("a component needs a \"type\"");
    std::string type = c["type"].get<std::string>();
    const TypeInfo* t = TypeRegistry::instance().find(type);
    ctx.setComponent(type);
    if (!t || !t->create) {
      bool r = ctx.fail("unknown component type '" + type + "'");
      ctx.setComponent("");
      return r;
    }
    Component* comp = o.addComponent(*t);
    bool ok = t->loadFields(comp, c, ctx);
    if (c.contains("enabled")) {
      if (c["enabled"].is_boolean())
        comp->setEnabled(c["enabled"].get<bool>());
      else
        ok = ctx.fail("\"enabled\" must be true or false");
    }
    ctx.setComponent("");
    return ok;
  }

  bool buildObject(const nlohmann::json& e, GameObject* parent) {
    if (!e.is_object()) return ctx.fail("an object entry must be a JSON object");
    std::string name = e.contains("name") && e["name"].is_string() ? e["name"].get<std::string>() : "Object";
    std::string path = parent ? parent->path() + "/" + name : name;
    ctx.pushObject(path);
    GameObject* o = nullptr;
    bool ok = true;
    if (e.contains("prefab")) {
      if (!e["prefab"].is_string()) {
        ok = ctx.fail("\"prefab\" must be a prefab name");
      } else {
        std::string err;
        GameObject* tpl = PrefabLibrary::current() ? PrefabLibrary::current()->get(e["prefab"].get<std::string>(), &err)
                                                   : nullptr;
        if (!tpl) {
          ok = ctx.fail(err.empty() ? "no prefab library" : err);
        } else {
          o = copyObject(*tpl, parent ? parent->ref() : ObjectRef(), scene, /*dormant=*/parent == nullptr);
          if (e.contains("name")) o->setName(name);
        }
      }
    }
    if (!o) {
      o = world.createObject(name, scene, parent ? parent->ref() : ObjectRef());
      if (!parent) o->setDormant(true);
    }
    if (!parent) built.push_back(o);
    ok = applyCommon(e, *o) && ok;
    ctx.popObject();
    return ok;
  }

  GameObject* resolvePath(const std::string& path) {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* r : built)
      if (r->name() == first) {
        if (slash == std::string::npos) return r;
        if (GameObject* f = r->findChild(path.substr(slash + 1))) return f;
      }
    return nullptr;
  }

  bool resolve() {
    bool ok = true;
    for (auto& d : ctx.deferred()) {
      GameObject* o = resolvePath(d.path);
      if (!o) {
        errorAt(d.where, "reference \"@" + d.path + (d.type.empty() ? "" : "#" + d.type) + "\" does not resolve");
        ok = false;
        continue;
      }
      if (d.setObject) {
        std::string err = d.setObject(o);
        if (!err.empty()) {
          errorAt(d.where, err);
          ok = false;
        }
        continue;
      }
      bool set = false;
      for (auto& c : o->components()) {
        if (!d.type.empty() && c->type().name != d.type) continue;
        if (d.setComponent(c.get())) {
          set = true;
          break;
        }
      }
      if (!set && !d.type.empty()) {
        // a base type named in the reference ("#Collider")
        for (auto& c : o->components())
          if (d.setComponent(c.get())) {
            set = true;
            break;
          }
      }
      if (!set) {
        errorAt(d.where, "\"@" + d.path + "\" has no " + (d.type.empty() ? "component of the field's type" : d.type));
        ok = false;
      }
    }
    return ok;
  }

  std::vector<std::string> extraErrors;
  void errorAt(const std::string& where, const std::string& what) { extraErrors.push_back(where + ": " + what); }
};

}  // namespace

bool SceneLoader::readJson(const std::string& path, nlohmann::json& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read '" + path + "'";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  try {
    out = nlohmann::json::parse(ss.str());
  } catch (const nlohmann::json::parse_error& e) {
    error = "'" + path + "' is not valid JSON: " + e.what();
    return false;
  }
  return true;
}

bool SceneLoader::build(const nlohmann::json& list, const std::string& file, SceneId scene,
                        std::vector<GameObject*>& roots, std::vector<std::string>& errors) {
  LoadContext ctx(file);
  World& world = *World::current();
  Builder b{ctx, scene, world, {}, {}};
  bool ok = true;
  if (!list.is_array()) {
    ok = ctx.fail("\"objects\" must be a list of objects");
  } else {
    for (size_t i = 0; i < list.size(); ++i) ok = b.buildObject(list[i], nullptr) && ok;
  }
  if (ok) ok = b.resolve();
  if (!ok) {
    errors = ctx.errors();
    errors.insert(errors.end(), b.extraErrors.begin(), b.extraErrors.end());
    for (GameObject* r : b.built) world.destroyNow(r);
    roots.clear();
    return false;
  }
  roots = b.built;
  return true;
}

GameObject* copyObject(GameObject& src, ObjectRef parent, SceneId scene, bool dormant) {
  World& world = *World::current();
  CopyContext ctx;
  std::vector<std::pair<GameObject*, GameObject*>> pairs;
  // 1. mirror the tree, creating components without fields
  std::function<GameObject*(GameObject&, ObjectRef)> mirror = [&](GameObject& s, ObjectRef p) {
    GameObject* d = world.createObject(s.name(), scene, p);
    if (!p) d->setDormant(true);
    d->setTag(s.tag());
    d->setActive(s.activeSelf());
    d->transform().setLocalPosition(s.transform().localPosition());
    d->transform().setLocalRotation(s.transform().localRotation());
    d->transform().setLocalScale(s.transform().localScale());
    ctx.objects[s.handleId()] = d->ref();
    pairs.emplace_back(&s, d);
    for (size_t i = 0; i < s.childCount(); ++i)
      if (GameObject* c = s.child(i)) mirror(*c, d->ref());
    return d;
  };
  GameObject* root = world.createObject(src.name(), scene, parent);
  root->setDormant(true);
  root->setTag(src.tag());
  root->setActive(src.activeSelf());
  root->transform().setLocalPosition(src.transform().localPosition());
  root->transform().setLocalRotation(src.transform().localRotation());
  root->transform().setLocalScale(src.transform().localScale());
  ctx.objects[src.handleId()] = root->ref();
  pairs.emplace_back(&src, root);
  for (size_t i = 0; i < src.childCount(); ++i)
    if (GameObject* c = src.child(i)) mirror(*c, root->ref());

  std::vector<std::pair<Component*, Component*>> comps;
  for (auto& [s, d] : pairs)
    for (auto& c : s->components()) {
      if (c->destroyed()) continue;
      Component* nc = d->addComponent(c->type());
      if (!nc) continue;
      nc->setEnabled(c->enabled());
      ctx.components[c->handleId()] = nc;
      comps.emplace_back(c.get(), nc);
    }
  // 2. fields, with references remapped into the copy
  for (auto& [s, d] : comps) s->type().copyFields(d, s, ctx);
  if (!dormant) root->setDormant(false);
  return root;
}

}  // namespace tr
