// Loads that reuse kept work (a level loaded again, a second engine of the
// process sharing parsed files and built ground) build the same level as a
// first load in a fresh engine: the same objects with the same poses, the
// same ground heights, and the same surface under the physics ray.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "app/app.h"
#include "level/GameManager.h"
#include "level/Generteterrain.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/prefs.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "state/pref_keys.h"

namespace tr::test {
namespace {

std::unique_ptr<Engine> levelEngine(std::shared_ptr<ParsedDocuments> shared = nullptr) {
  EngineOptions o;
  o.assetDir = TR_ASSET_DIR;
  o.inMemoryPrefs = true;
  o.parsedDocuments = std::move(shared);
  auto e = std::make_unique<Engine>(o);
  std::string err;
  EXPECT_TRUE(e->scenes().loadBuildList(&err)) << err;
  installPhysics(*e);
  return e;
}

// Folds a line per object (path, activity, world pose to a tenth of a
// millimetre), the ground's heights and a grid of downward rays into one
// text digest.
std::string fingerprint(Engine& e, int mode, int level) {
  Prefs::setInt(keys::Mode, mode);
  Prefs::setInt(keys::Level, level);
  EXPECT_TRUE(e.scenes().loadNow(e.scenes().buildIndexOf("garage") + 1));
  e.frame(0.02);  // set-up and the first physics step
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const std::string& s) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  };
  auto num = [](float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.4f,", std::abs(v) < 5e-5f ? 0.0f : v);
    return std::string(b);
  };
  size_t objects = 0, groundHeights = 0;
  for (GameObject* r : e.world().roots(e.scenes().activeScene()))
    r->visit([&](GameObject& o) {
      ++objects;
      std::string line = o.path() + (o.activeInHierarchy() ? " on " : " off ");
      Vec3 p = o.transform().position();
      Quat q = o.transform().rotation();
      for (float v : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) line += num(v);
      for (auto& c : o.components()) line += c->type().name + ";";
      mix(line);
      if (o.getComponent<Generteterrain>())
        if (auto* mr = o.getComponent<MeshRenderer>(); mr && mr->mesh)
          for (const Vec3& v : mr->mesh->vertices) {
            mix(num(v.y));
            ++groundHeights;
          }
    });
  size_t hits = 0;
  for (float x = -200; x <= 200; x += 25)
    for (float z = -50; z <= 1500; z += 50) {
      LineHit hit;
      if (Physics::lineCast(Vec3(x, 80, z), Vec3(x, -80, z), &hit)) {
        ++hits;
        mix(num(hit.point.y));
      }
    }
  char out[96];
  std::snprintf(out, sizeof out, "%zu objects, %zu ground heights, %zu ray hits, %016llx", objects, groundHeights,
                hits, static_cast<unsigned long long>(h));
  return out;
}

struct Case {
  int mode, level;
};

TEST(LevelFingerprint, KeptWorkBuildsTheSameLevelAsAFreshEngine) {
  Log::setStderrLevel(LogLevel::Error);
  for (Case c : {Case{0, 1}, Case{0, 250}, Case{0, 500}, Case{3, 1}}) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " level " + std::to_string(c.level));
    std::string fresh;
    {
      auto e = levelEngine();
      fresh = fingerprint(*e, c.mode, c.level);
      EXPECT_EQ(fingerprint(*e, c.mode, c.level), fresh) << "the level loaded again in the same engine";
    }
    auto shared = std::make_shared<ParsedDocuments>(/*keepBuiltResults=*/true);
    {
      auto first = levelEngine(shared);
      EXPECT_EQ(fingerprint(*first, c.mode, c.level), fresh);
    }
    auto second = levelEngine(shared);
    EXPECT_EQ(fingerprint(*second, c.mode, c.level), fresh) << "a second engine sharing the first one's store";
    std::printf("mode %d level %d: %s\n", c.mode, c.level, fresh.c_str());
  }
}

// Another level between two loads of one takes nothing of the first with
// it and leaves nothing of its own: the static bodies a load takes back are
// those of the same level, standing where that level has them.
TEST(LevelFingerprint, ALevelLoadedAfterAnotherIsItselfAgain) {
  Log::setStderrLevel(LogLevel::Error);
  std::string race;
  {
    auto fresh = levelEngine();
    race = fingerprint(*fresh, 3, 1);
  }
  auto e = levelEngine();
  const std::string a = fingerprint(*e, 0, 1);
  const size_t bodies = e->system<PhysicsSystem>()->bodyCount();
  const std::string b = fingerprint(*e, 0, 2);
  EXPECT_NE(b, a);
  EXPECT_EQ(fingerprint(*e, 0, 1), a) << "level 1 after level 2";
  EXPECT_EQ(e->system<PhysicsSystem>()->bodyCount(), bodies);
  EXPECT_EQ(e->system<PhysicsSystem>()->world().parkedCount(), 0u);
  EXPECT_EQ(fingerprint(*e, 3, 1), race) << "a race layout after the road levels";
  EXPECT_EQ(fingerprint(*e, 0, 2), b) << "level 2 after the race";
}

}  // namespace
}  // namespace tr::test
