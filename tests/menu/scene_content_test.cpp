// The start-up, home and menu scenes as files: they load without a
// complaint, every label is readable at 1280x720, every button does
// something and says what, and the garage has its camera and light.
#include "ads/promo/OfflineAdOnOffController.h"
#include "menu/Garage.h"
#include "menu_fixture.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"

namespace tr::test {
namespace {

class SceneContent : public RealScenes, public ::testing::WithParamInterface<const char*> {};

TEST_P(SceneContent, LoadsCleanlyWithReadableLabelsAndBoundButtons) {
  LogCapture log;
  ASSERT_NO_FATAL_FAILURE(open(GetParam()));
  for (const LogLine& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.context << ": " << l.message;
  for (Text* t : engine->world().findObjectsOfType<Text>(true)) {
    EXPECT_GE(t->fontSize, 28) << t->gameObject().path();
    EXPECT_LE(t->fontSize, 48) << t->gameObject().path();
  }
  for (Button* b : engine->world().findObjectsOfType<Button>(true)) {
    std::string path = b->gameObject().path();
    bool isLevel = path.find("/Level") != std::string::npos && path.find("LevelPanel/View/Content/") != std::string::npos;
    bool isSwatch = path.find("/Paint/") != std::string::npos;
    // A cross-promotion slot's button gets its one tap action (the store
    // page of the ad it shows) when the slot builds it, not from the file.
    bool isPromoSlot = b->gameObject().getComponentInParent<OfflineAdOnOffController>() != nullptr;
    if (isPromoSlot) {
      EXPECT_LE(b->onClick.listenerCount(), 1u) << path << " has more than one tap action";
    } else if (!isLevel) {
      EXPECT_FALSE(b->onClick.calls.empty()) << path << " is bound to nothing";
    }
    if (!isSwatch) {
      EXPECT_NE(b->gameObject().getComponentInChildren<Text>(true), nullptr) << path << " has no label";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, SceneContent, ::testing::Values("Startup", "MainMenu", "garage"));

TEST_F(RealScenes, TheGarageCameraOrbitsTheCarUnderALight) {
  ASSERT_NO_FATAL_FAILURE(openMenu());
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_NE(cam->gameObject().getComponent<Garage>(), nullptr);
  EXPECT_NE(engine->world().findObjectOfType<Light>(), nullptr);
  Vec3 car = at("CarSpot")->transform().position();
  Vec3 toCar = glm::normalize(car + Vec3(0, 0.6f, 0) - cam->transform().position());
  EXPECT_GT(glm::dot(cam->transform().forward(), toCar), 0.97f) << "the camera looks at the car";
  frames(100);
  toCar = glm::normalize(car + Vec3(0, 0.6f, 0) - cam->transform().position());
  EXPECT_GT(glm::dot(cam->transform().forward(), toCar), 0.97f) << "and keeps looking while it orbits";
}

}  // namespace
}  // namespace tr::test
