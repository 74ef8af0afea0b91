/*
 * Prepares the level in two stages. awake wires the cars, sets the objective text and, for a mode
 * that does not drive a road level, builds the stored layout and moves the cars to its spawn. The
 * first update then runs handOver once, which needs the active car and level that GameManager
 * reports. layout_ carries the built copy from the first stage to the second, and the route and
 * finish found there are kept for the accessors.
 */
#include "level/LevelLayout.h"
#include "platform/core/game_object.h"

#include <algorithm>

#include "level/GameManager.h"
#include "level/LevelRoute.h"
#include "level/Player_Colliders.h"
#include "level/generator/level_generator.h"
#include "platform/core/engine.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/graphic.h"
#include "state/modes.h"
#include "state/pref_keys.h"
#include "state/stored_level.h"

namespace tr {
TR_REGISTER(LevelLayout)

void LevelLayout::reflect(TypeBuilder<LevelLayout>& t) {
  t.field("gameManager", &LevelLayout::gameManager)
      .field("mode2Layouts", &LevelLayout::mode2Layouts)
      .field("mode3Layouts", &LevelLayout::mode3Layouts)
      .field("hitCounter", &LevelLayout::hitCounter)
      .field("followCamera", &LevelLayout::followCamera)
      .field("rearView", &LevelLayout::rearView)
      .field("rearViewOffset", &LevelLayout::rearViewOffset)
      .field("fireworks", &LevelLayout::fireworks)
      .field("objectiveLabel", &LevelLayout::objectiveLabel);
}

void LevelLayout::awake() {
  registerLevelGenerator();
  wireCars();
  // A stored mode that is not known gives null: the objective is then blank and no layout is
  // built.
  const ModeInfo* mode = modes::find(Prefs::getInt(keys::Mode));
  if (Text* t = objectiveLabel.get()) t->setText(mode ? mode->objective : "");
  if (mode && !modes::drivesRoadLevel(mode->kind)) buildLayout(mode->kind);
}

void LevelLayout::wireCars() {
  GameManager* gm = gameManager.get();
  if (!gm) {
    logError("gameManager is not set");
    return;
  }
  for (const ObjectRef& carRef : gm->playerCars) {
    GameObject* car = carRef.get();
    if (!car) continue;
    // The components of an inactive car exist once it was active; the car
    // prefab's own ones are created with the copy.
    if (auto* pc = car->getComponent<Player_Colliders>(); pc && !pc->totalHitTaxt) pc->totalHitTaxt = hitCounter;
    // As with the hit counter, only an empty field is filled, so a car that already has a camera
    // keeps it.
    if (auto* v = car->getComponent<VehicleController>(); v && !v->followCamera) v->followCamera = followCamera;
  }
}

void LevelLayout::buildLayout(ModeKind kind) {
  const bool race = kind == ModeKind::Race;
  std::vector<PrefabRef>& list = race ? mode3Layouts : mode2Layouts;
  const PrefabRef* picked = storedLevelObject(list, *this, race ? "mode3Layouts" : "mode2Layouts");
  // Without a picked entry layout_ stays empty, and handOver falls back to GameManager's active
  // level.
  if (!picked) return;
  const PrefabRef& ref = *picked;
  GameObject* tpl = ref.get();
  if (!tpl) {
    logError("layout '" + ref.name + "' could not be loaded");
    return;
  }
  GameObject* copy = Engine::current()->instantiate(*tpl);
  copy->setActive(true);
  // Kept before the spawn check: a layout without a spawn point still stands and is used by
  // handOver, only the cars are not moved.
  layout_ = copy;
  GameObject* spawn = copy->findChild("Spawn_Point");
  if (!spawn) {
    logError("layout '" + ref.name + "' has no child \"Spawn_Point\"");
    return;
  }
  if (GameManager* gm = gameManager.get())
    for (const ObjectRef& carRef : gm->playerCars)
      if (GameObject* car = carRef.get())
        car->transform().setPositionAndRotation(spawn->transform().position(), spawn->transform().rotation());
}

void LevelLayout::update() {
  if (!handedOver_) handOver();
}

void LevelLayout::handOver() {
  // Set before the work, so an early return below is final and is not tried again on the next
  // frame.
  handedOver_ = true;
  GameManager* gm = gameManager.get();
  int mode = Prefs::getInt(keys::Mode);
  GameObject* level = layout_ ? layout_.get() : gm ? gm->activeLevel().get() : nullptr;
  // The parts of a level that only this mode uses (modes 0 and 1 share
  // their levels: "Mode0Only" closes the approach behind the mode-0 start).
  if (level)
    if (GameObject* only = level->findChild("Mode" + std::to_string(mode) + "Only")) only->setActive(true);
  GameObject* car = gm ? gm->activeCar().get() : nullptr;
  if (!car) return;
  LevelRoute* r = level ? level->getComponent<LevelRoute>() : nullptr;
  if (!r) {
    logError("the level has no LevelRoute; the autopilot has nothing to drive");
  } else {
    route_ = r->worldRoute(modes::is(mode, ModeKind::LongRoad));
    if (auto* v = car->getComponent<VehicleController>()) v->setRoute(route_);
  }
  if (GameObject* finish = level ? level->findChild("Finish") : nullptr) {
    finish_ = finish->transform().position();
    hasFinish_ = true;
    if (GameObject* fw = fireworks.get()) fw->transform().setPosition(finish_ + Vec3(0, 1, 0));
  }
  if (GameObject* cam = followCamera.get()) {
    Transform& ct = car->transform();
    Vec3 eye = ct.transformPoint(Vec3(0, 3.2f, -7.5f));
    cam->transform().setPosition(eye);
    cam->transform().lookAt(ct.position() + Vec3(0, 1, 0));
  }
  if (GameObject* rv = rearView.get()) {
    // The false gives up the world pose; the local position and rotation set next define where the
    // cameras sit on the car.
    rv->setParent(car->ref(), false);
    rv->transform().setLocalPosition(rearViewOffset);
    rv->transform().setLocalRotation(identityQuat());
  }
}

}  // namespace tr
