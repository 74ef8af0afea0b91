// One physics contact reaches every listening component of the car, also
// when an earlier handler switches the other object off: in mode 2 the
// finish rule of Player_Colliders hides the finish, and Player's own finish
// rule on the same car still runs (its "levelsss" mark and delayed freeze).
#include <gtest/gtest.h>

#include "app/app.h"
#include "level/Player.h"
#include "level/Player_Colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/prefs/prefs.h"
#include "support/test_engine.h"

namespace tr::test {
namespace {

using nlohmann::json;

json finishScene() {
  json objs = json::array();
  for (int i = 0; i < 8; ++i)
    objs.push_back({{"name", "Tile" + std::to_string(i)},
                    {"position", {0, -0.5, i * 10 - 20}},
                    {"components", {{{"type", "BoxCollider"}, {"size", {12, 1, 10}}}}}});
  objs.push_back({{"name", "Car"},
                  {"tag", "Player"},
                  {"position", {0, 0, -15}},
                  {"components",
                   {{{"type", "RigidBody"}, {"mass", 1200}},
                    {{"type", "BoxCollider"}, {"size", {1.8, 1.0, 3.8}}, {"center", {0, 0.85, 0}}},
                    {{"type", "VehicleController"}},
                    {{"type", "Player_Colliders"}},
                    {{"type", "Player"}}}}});
  objs.push_back({{"name", "FinishLine"},
                  {"tag", "Finish"},
                  {"position", {0, 0, 10}},
                  {"components", {{{"type", "BoxCollider"}, {"size", {11, 3, 2}}, {"center", {0, 1.5, 0}}, {"isTrigger", true}}}}});
  return {{"objects", objs}};
}

struct DeliveryCase {
  int mode;
  bool finishStaysActive;
};

class ContactDelivery : public ::testing::TestWithParam<DeliveryCase> {};

TEST_P(ContactDelivery, TheFinishReachesBothRulesOfTheCar) {
  TestEngine t;
  t.writeScene("S", finishScene());
  t.setScenes({"S"});
  installPhysics(*t.engine);
  Prefs::setInt("Mode", GetParam().mode);
  Prefs::setInt("Level", 4);
  ASSERT_TRUE(t.engine->scenes().loadNow(0));
  auto* v = t.world().find("Car")->getComponent<VehicleController>();
  v->autopilot = true;
  v->setRoute({{0, 0, 40}});
  GameObject* finish = t.world().find("FinishLine");
  ASSERT_TRUE(t.engine->runUntil([&] { return !Prefs::getString("levelsss5").empty(); }, 400))
      << "Player's finish rule never ran";
  EXPECT_EQ(Prefs::getString("levelsss5"), "unlocked");
  EXPECT_TRUE(t.world().find("Car")->getComponent<RigidBody>()->isKinematic) << "Player_Colliders froze the car";
  EXPECT_EQ(finish->activeSelf(), GetParam().finishStaysActive);
}

INSTANTIATE_TEST_SUITE_P(Modes, ContactDelivery,
                         ::testing::Values(DeliveryCase{0, true}, DeliveryCase{2, false}, DeliveryCase{3, true}));

}  // namespace
}  // namespace tr::test
