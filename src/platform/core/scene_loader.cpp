/*
 * Turns JSON object entries into live objects and components of the current World, and copies
 * finished trees. Building takes two passes: entries are walked depth first, creating objects and
 * loading fields while references are put aside in the LoadContext, and those references are
 * resolved once the whole tree exists. Errors are gathered along the way instead of stopping at
 * the first, and a failed build destroys its roots. Copying has the same shape: objects and
 * components are made first and recorded in a CopyContext, then fields are copied with references
 * remapped. Prefab entries join the two, as each is a copy of a library template with the entry's
 * own settings laid over it.
 */
#include "platform/core/scene_loader.h"

#include <algorithm>
#include <map>

#include "platform/core/bounded_read.h"
#include "platform/core/log.h"
#include "platform/core/prefab_library.h"
#include "platform/core/reflect.h"
#include "platform/core/scene_loader_json.h"
#include "platform/core/world.h"

namespace tr {
namespace {

// Loads a vector field, naming it in the context so that an error points at it. A plain number is
// accepted for "scale" alone and fills all three axes: 2 gives (2, 2, 2). The field is popped on
// success and failure alike, which keeps later error paths right.
bool loadVec3(const nlohmann::json& j, Vec3& v, LoadContext& ctx, const char* what) {
  ctx.pushField(what);
  bool ok = true;
  float f = 0;
  if (j.is_number() && std::string(what) == "scale") {
    if (detail::toFloat(j, f))
      v = Vec3(f);
    else
      ok = ctx.fail("number out of range");
  } else {
    ok = FieldTraits<Vec3>::load(j, v, ctx);
  }
  ctx.popField();
  return ok;
}

// State for building one file. An object's entry is handled by buildObject, which calls
// applyCommon, which calls buildObject again for the children; resolve runs last, over everything
// in `built`.
struct Builder {
  LoadContext& ctx;
  SceneId scene;
  World& world;
  std::vector<GameObject*> built;  // roots of this file
  int depth = 0;                   // of the object being built
  // Broken prefabs already reported in this file, with the count of later
  // uses (reported once at the end, not once per use).
  std::map<std::string, int> brokenPrefabs;

  // Applies what plain and prefab entries share, so for a prefab copy the components and children
  // given here are added to those the template brought. Components come before children, which
  // fixes the creation order that copyScene later reproduces.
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
    // The load stands left of `&& ok` so that it runs, and reports its errors, even after an
    // earlier failure; the setter is then skipped. The same order is used for the calls below.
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

  // Creates one component on `o` and loads its fields. The type is set in the context for the
  // messages and cleared on both ways out once set, or later errors would be blamed on this
  // component.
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
    // Fields that name other objects or components cannot be filled yet, as their targets may come
    // later in the file; resolve handles them.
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
    // `depth` is 0 for a root, so with a limit of 64 the levels 0 to 63 are built and an entry at
    // depth 64 is refused. The check comes before pushObject, so this return has nothing to pop.
    if (depth >= SceneLoader::kMaxObjectDepth)
      return ctx.fail("objects nested deeper than " + std::to_string(SceneLoader::kMaxObjectDepth) +
                      " levels; the rest is refused");
    std::string name = e.contains("name") && e["name"].is_string() ? e["name"].get<std::string>() : "Object";
    std::string path = parent ? parent->path() + "/" + name : name;
    ctx.pushObject(path);
    GameObject* o = nullptr;
    bool ok = true;
    if (e.contains("name") && !e["name"].is_string()) {
      ctx.pushField("name");
      ok = ctx.fail("\"name\" must be a string");
      ctx.popField();
    }
    if (e.contains("prefab")) {
      if (!e["prefab"].is_string()) {
        ok = ctx.fail("\"prefab\" must be a prefab name");
      } else if (auto seen = brokenPrefabs.find(e["prefab"].get<std::string>()); seen != brokenPrefabs.end()) {
        ++seen->second;  // reported at its first use
        ok = false;
      } else {
        std::string err;
        GameObject* tpl = PrefabLibrary::current() ? PrefabLibrary::current()->get(e["prefab"].get<std::string>(), &err)
                                                   : nullptr;
        if (!tpl) {
          ok = ctx.fail(err.empty() ? "no prefab library" : err);
          brokenPrefabs[e["prefab"].get<std::string>()] = 0;
        } else {
          // Only a root is left dormant itself; a child copy hangs below a root that still is.
          o = copyObject(*tpl, parent ? parent->ref() : ObjectRef(), scene, /*dormant=*/parent == nullptr);
          // Without a "name" in the entry the copy keeps the template's name, not the "Object"
          // default.
          if (e.contains("name")) o->setName(name);
        }
      }
    }
    // Reached for plain entries and for prefabs that could not be had.
    if (!o) {
      o = world.createObject(name, scene, parent ? parent->ref() : ObjectRef());
      if (!parent) o->setDormant(true);
    }
    // Recorded before the entry is applied, so that a failure further down still leaves the root
    // where buildEntries can destroy it.
    if (!parent) built.push_back(o);
    ++depth;
    ok = applyCommon(e, *o) && ok;
    --depth;
    ctx.popObject();
    return ok;
  }

  // Finds an object by its path from the top, or null. For "Car/Wheel" the root name is "Car" and
  // "Wheel" is looked up below it. Root names may repeat: if the first "Car" has no "Wheel", the
  // search goes on to the next; a path without a slash takes the first match.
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

  // Fills the references put aside during loading. Needs the complete tree, and goes on after a
  // failure so that each unresolved reference gets its own message.
  bool resolve() {
    bool ok = true;
    for (auto& d : ctx.deferred()) {
      GameObject* o = resolvePath(d.path);
      if (!o) {
        errorAt(d.where, "reference \"@" + d.path + (d.type.empty() ? "" : "#" + d.type) + "\" does not resolve");
        ok = false;
        continue;
      }
      // An object reference: the setter returns an error text, empty when it worked.
      if (d.setObject) {
        std::string err = d.setObject(o);
        if (!err.empty()) {
          errorAt(d.where, err);
          ok = false;
        }
        continue;
      }
      // A component reference: the first component that the setter accepts wins. With a "#Type"
      // the exact type name must match too; without one, the setter alone decides.
      bool set = false;
      for (auto& c : o->components()) {
        if (!d.type.empty() && c->type().name != d.type) continue;
        if (d.setComponent(c.get())) {
          set = true;
          break;
        }
      }
      if (!set && !d.type.empty() && d.type == d.fieldType) {
        // the field's own (base) type named in the reference ("#Collider"):
        // any component of that type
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

  // Errors that carry their place as text, because by then the context has left the object they
  // concern. They are listed after the context's own.
  std::vector<std::string> extraErrors;
  void errorAt(const std::string& where, const std::string& what) { extraErrors.push_back(where + ": " + what); }
};

}  // namespace

// `out` is written only after a successful parse, so on failure the caller's document is
// unchanged.
bool SceneLoader::readJson(const std::string& path, nlohmann::json& out, std::string& error) {
  std::string text;
  if (!readFileBounded(path, kMaxAssetBytes, text, &error)) return false;
  return parseAssetJson(text, path, out, error);
}

bool SceneLoader::readJson(const AssetSource& assets, const std::string& rel, nlohmann::json& out, std::string& error) {
  std::string text;
  if (!assets.readAll(rel, kMaxAssetBytes, text, &error)) return false;
  return parseAssetJson(text, assets.nameOf(rel), out, error);
}

namespace {

// The entries are either `list`'s items or the one `single` object.
bool buildEntries(const nlohmann::json* list, const nlohmann::json* single, const std::string& file, SceneId scene,
                  std::vector<GameObject*>& roots, std::vector<std::string>& errors) {
  // Exactly one of `list` and `single` is non-null, and a current World must exist.
  LoadContext ctx(file);
  World& world = *World::current();
  Builder b{ctx, scene, world, {}, 0, {}, {}};
  bool ok = true;
  if (single) {
    ok = b.buildObject(*single, nullptr);
  } else if (!list->is_array()) {
    ok = ctx.fail("\"objects\" must be a list of objects");
  } else {
    for (size_t i = 0; i < list->size(); ++i) ok = b.buildObject((*list)[i], nullptr) && ok;
  }
  for (auto& [prefab, more] : b.brokenPrefabs)
    if (more > 0)
      b.errorAt("'" + file + "'", "prefab '" + prefab + "' is used " + std::to_string(more) +
                                      " more time(s) in this file (reported once)");
  // Skipped after a failed build, where missing objects would cause further errors about
  // references that are fine in themselves.
  if (ok) ok = b.resolve();
  if (!ok) {
    // Replaces what the caller had in `errors`; on success `errors` is not touched.
    errors = ctx.errors();
    errors.insert(errors.end(), b.extraErrors.begin(), b.extraErrors.end());
    for (GameObject* r : b.built) world.destroyNow(r);
    roots.clear();
    return false;
  }
  roots = b.built;
  return true;
}

}  // namespace

bool SceneLoader::build(const nlohmann::json& list, const std::string& file, SceneId scene,
                        std::vector<GameObject*>& roots, std::vector<std::string>& errors) {
  return buildEntries(&list, nullptr, file, scene, roots, errors);
}

bool SceneLoader::buildOne(const nlohmann::json& object, const std::string& file, SceneId scene,
                           std::vector<GameObject*>& roots, std::vector<std::string>& errors) {
  return buildEntries(nullptr, &object, file, scene, roots, errors);
}

// Gathers all problems before returning. An unknown setting is logged as a warning and does not
// fail the document, so `errors` decides the result.
bool SceneLoader::checkSceneDocument(const nlohmann::json& doc, const std::string& file,
                                     std::vector<std::string>& errors) {
  LoadContext ctx(file);
  if (doc.contains("name") && !doc["name"].is_string()) {
    ctx.pushField("name");
    ctx.fail("the scene's \"name\" must be a string");
    ctx.popField();
  }
  if (doc.contains("settings")) {
    const auto& st = doc["settings"];
    ctx.pushField("settings");
    if (!st.is_object()) {
      ctx.fail("\"settings\" must be an object like {\"sky\": \"default\", \"fog\": [60, 260]}");
    } else {
      for (auto it = st.begin(); it != st.end(); ++it) {
        ctx.pushField(it.key());
        const auto& v = it.value();
        float f = 0;
        if (it.key() == "sky") {
          if (!v.is_string()) ctx.fail("a sky is a name from skies.json");
        } else if (it.key() == "fog") {
          // The size is tested before the elements are read; `f` is scratch, as the numbers are
          // checked here and not kept.
          if (!v.is_array() || v.size() != 2 || !detail::toFloat(v[0], f) || !detail::toFloat(v[1], f))
            ctx.fail("fog is [start, end] in metres");
        } else {
          Log::warning("SceneLoader", ctx.where() + ": unknown scene setting '" + it.key() + "' is ignored (known: sky, fog)");
        }
        ctx.popField();
      }
    }
    ctx.popField();
  }
  errors = ctx.errors();
  return errors.empty();
}

namespace {

// Mirrors a tree object by object, parents before children, creating
// components without their fields.
struct Mirror {
  World& world;
  SceneId scene;
  CopyContext& ctx;
  std::vector<std::pair<GameObject*, GameObject*>>& pairs;

  // Copies `s` and its subtree below `p`. Each object is entered in the context's map, from source
  // handle to copy, for the remapping of references, and in `pairs`, whose parent-first order
  // later gives the components theirs.
  GameObject* copy(GameObject& s, ObjectRef p) {
    GameObject* d = world.createObject(s.name(), scene, p);
    if (!p) d->setDormant(true);
    if (s.tag() != d->tag()) d->setTag(s.tag());
    d->setActive(s.activeSelf());
    d->transform().setLocalPosition(s.transform().localPosition());
    d->transform().setLocalRotation(s.transform().localRotation());
    d->transform().setLocalScale(s.transform().localScale());
    ctx.objects.emplace(s.handleId(), d->ref());
    pairs.emplace_back(&s, d);
    for (size_t i = 0; i < s.childCount(); ++i)
      if (GameObject* c = s.child(i)) copy(*c, d->ref());
    return d;
  }
};

}  // namespace

namespace {

// Copies the trees of `sources` (each under its parent) as one: references
// between them point to the copies. Components are made in the sources'
// own creation order when `creationOrder` is set (a scene's template copied
// makes what building the scene would make, in the same order), else tree
// by tree, object by object.
std::vector<GameObject*> copyTrees(const std::vector<std::pair<GameObject*, ObjectRef>>& sources, SceneId scene,
                                   bool dormant, bool creationOrder) {
  World& world = *World::current();
  CopyContext ctx;
  // Sized once: a level copies thousands of objects, a menu grid hundreds of trees.
  size_t objects = 0, components = 0;
  for (auto& [src, parent] : sources)
    src->visit([&](GameObject& o) {
      ++objects;
      components += o.components().size();
    });
  ctx.objects.reserve(objects);
  ctx.components.reserve(components);
  std::vector<std::pair<GameObject*, GameObject*>> pairs;
  pairs.reserve(objects);
  // 1. mirror the trees, creating components without fields; each root
  // stays dormant (under its parent too) until the copy is complete
  Mirror mirror{world, scene, ctx, pairs};
  std::vector<GameObject*> roots;
  roots.reserve(sources.size());
  for (auto& [src, parent] : sources) {
    // Roots are made here and not by Mirror::copy, which would leave a root with a parent awake
    // while its components still lack their fields.
    GameObject* root = world.createObject(src->name(), scene, parent);
    root->setDormant(true);
    if (src->tag() != root->tag()) root->setTag(src->tag());
    root->setActive(src->activeSelf());
    root->transform().setLocalPosition(src->transform().localPosition());
    root->transform().setLocalRotation(src->transform().localRotation());
    root->transform().setLocalScale(src->transform().localScale());
    ctx.objects.emplace(src->handleId(), root->ref());
    pairs.emplace_back(src, root);
    for (size_t i = 0; i < src->childCount(); ++i)
      if (GameObject* c = src->child(i)) mirror.copy(*c, root->ref());
    roots.push_back(root);
  }

  struct Made {
    const Component* source;
    GameObject* copy;
    uint64_t order;  // the source's creation order, when it counts
  };
  // The components to make, listed before any is created so that they can be put in order first.
  std::vector<Made> order;
  order.reserve(components);
  for (auto& [s, d] : pairs)
    for (auto& c : s->components())
      if (!c->destroyed()) order.push_back({c.get(), d, creationOrder ? world.creationOrder(*c) : 0});
  // Tree order already, but for a prefab's copy given components of its own.
  auto earlier = [](const Made& a, const Made& b) { return a.order < b.order; };
  // Say a prefab copy made component 1 on its root and 2 on its child, and the entry then added 3
  // to the root. The tree walk lists 1, 3, 2, and the sort restores 1, 2, 3. Lists already in
  // order skip it.
  if (creationOrder && !std::is_sorted(order.begin(), order.end(), earlier))
    std::stable_sort(order.begin(), order.end(), earlier);
  std::vector<std::pair<const Component*, Component*>> comps;
  comps.reserve(components);
  for (const Made& m : order) {
    Component* nc = m.copy->addComponent(m.source->type());
    // A component that could not be made gets no map entry and no field copy.
    if (!nc) continue;
    nc->setEnabled(m.source->enabled());
    ctx.components.emplace(m.source->handleId(), nc);
    comps.emplace_back(m.source, nc);
  }
  // 2. fields, with references remapped into the copy
  for (auto& [s, d] : comps) s->type().copyFields(d, s, ctx);
  // Waking waits until the fields of all trees are copied, so no root wakes while another is half
  // filled.
  if (!dormant)
    for (GameObject* r : roots) r->setDormant(false);
  return roots;
}

}  // namespace

GameObject* copyObject(GameObject& src, ObjectRef parent, SceneId scene, bool dormant) {
  // One source gives one root, hence the [0].
  return copyTrees({{&src, parent}}, scene, dormant, /*creationOrder=*/false)[0];
}

std::vector<GameObject*> copyScene(const std::vector<GameObject*>& roots, SceneId scene) {
  std::vector<std::pair<GameObject*, ObjectRef>> sources;
  sources.reserve(roots.size());
  // The null parent makes each copy a root of `scene`. They go through one copyTrees call because
  // references between roots are remapped only within a shared context.
  for (GameObject* r : roots) sources.emplace_back(r, ObjectRef());
  return copyTrees(sources, scene, /*dormant=*/true, /*creationOrder=*/true);
}

}  // namespace tr
