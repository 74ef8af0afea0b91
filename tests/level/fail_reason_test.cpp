// The fail panel says why the level failed: the second hit, or in a race a
// rival at the finish with fewer hits than that.
#include <gtest/gtest.h>

#include "driving_fixture.h"
#include "level/Player_Colliders.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"

namespace tr::test {
namespace {

class FailReason : public DrivingLevel {};

TEST_F(FailReason, TheFailPanelNamesTheHitsOrTheRival) {
  struct Case {
    const char* name;
    int countedHits;
    const char* says;
  };
  for (Case c : {Case{"a rival first", 0, "A rival reached the finish first!"},
                 Case{"a rival after one hit", 1, "A rival reached the finish first!"},
                 Case{"the second hit", 2, "Two hits and you're out!"}}) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(loadLevel(3, 1));
    // Hits as the contact rules count them: c.countedHits barriers met (a
    // second contact with the same one at once is the same crash).
    auto* rules = car->getComponent<Player_Colliders>();
    for (int k = 0; k < c.countedHits; ++k) {
      GameObject* barrier = t.engine->createObject("Barrier");
      barrier->setTag("Barrier");
      auto* r = barrier->addComponent<MeshRenderer>();
      r->mesh = Mesh::builtin("box");
      auto m = std::make_shared<Material>();
      m->name = "barrier";
      r->materials = {m};
      rules->onCollisionEnter(Contact{{}, barrier->ref(), "Barrier", Vec3(0)});
    }
    ASSERT_EQ(rules->countedHits(), c.countedHits);
    if (c.countedHits < 2) GameManager::Instance->LevelFail();  // the rival's way
    frames(2);
    GameObject* line = UiSystem::findPath("Canvas/LevelFailedPanel/Card/Subtitle");
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->activeInHierarchy());
    EXPECT_EQ(line->getComponent<Text>()->text, c.says);
  }
}

}  // namespace
}  // namespace tr::test
