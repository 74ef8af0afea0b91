/*
 * Turns the car's physics contacts into game events, choosing by the other object's tag. The
 * collision and trigger callbacks sort each contact into the hit, finish or pickup rule, and those
 * rules report to the live GameManager. The hit rule keeps a counter and a record of the last
 * object struck, so one long crash counts once. When the counter reaches its limit it sets the
 * session's fail flag, which stops later pickups.
 */
#include "level/Player_Colliders.h"
#include "state/game_session.h"
#include "platform/core/game_object.h"

#include <string>

#include "level/GameManager.h"
#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/prefs/prefs.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/graphic.h"
#include "state/modes.h"
#include "state/pref_keys.h"

namespace tr {
TR_REGISTER(Player_Colliders)

namespace {
bool tagIn(const std::string& tag, std::initializer_list<const char*> tags) {
  for (const char* t : tags)
    if (tag == t) return true;
  return false;
}
}  // namespace

void Player_Colliders::reflect(TypeBuilder<Player_Colliders>& t) {
  t.field("hit", &Player_Colliders::hit).field("totalHitTaxt", &Player_Colliders::totalHitTaxt);
}

void Player_Colliders::start() {
  if (Text* t = totalHitTaxt.get()) t->setText(counterText());
}

void Player_Colliders::onCollisionEnter(const Contact& c) {
  logDebug("Fail");
  // A solid object tagged "Finish" counts as a hit here, while a trigger with the same tag
  // finishes the level in onTriggerEnter.
  if (tagIn(c.otherTag, {"finish", "Barrier", "Finish", "GameOver", "obsticle"}))
    hitRule(c);
  else if (tagIn(c.otherTag, {"Finish_Point", "Complete"}))
    finishRule(c);
}

void Player_Colliders::onTriggerEnter(const Contact& c) {
  if (tagIn(c.otherTag, {"Finish", "Finish_Point", "Complete"})) {
    finishRule(c);
  } else if (c.otherTag == "Coins") {
    pickupRule(c);
  } else if (tagIn(c.otherTag, {"Crash", "Flame", "Barrier", "GameOver", "obsticle"})) {
    hitRule(c);
  } else if (c.otherTag == "Savepoint") {
    if (GameManager* gm = GameManager::Instance.get())
      gm->PlayerBody();
    else
      logError("no live GameManager");
  }
}

void Player_Colliders::onTriggerStay(const Contact& c) {
  if (c.otherTag != "lerpcamtrue") return;
  GameManager* gm = GameManager::Instance.get();
  auto* v = gameObject().getComponent<VehicleController>();
  if (!gm || !v) {
    logError(!gm ? "no live GameManager" : "the car has no VehicleController");
    return;
  }
  // The fixed step makes booster a gain per second: 10 with a step of 0.02 adds 0.2 per call.
  v->addSpeed(gm->booster * Time::current()->fixedDeltaTime());
}

void Player_Colliders::hitRule(const Contact& c) {
  const double now = Time::current() ? Time::current()->time() : 0.0;
  GameObject* struck = c.otherObject.get();
  // Each repeated contact moves the time forward, so the window slides: touches of one object at
  // 0, 1 and 2 seconds are one crash, and a touch at 3.5 is a new one. A contact without an object
  // is never merged.
  if (struck && struck == lastHitObject_.get() && now - lastHitAt_ < kSameCrashSeconds) {
    lastHitAt_ = now;  // still scraping along it: the same crash goes on
    return;
  }
  lastHitObject_ = c.otherObject;
  lastHitAt_ = now;
  lastHit_ = struck ? struck->name() : std::string();
  hit -= 1;
  GameManager* gm = GameManager::Instance.get();
  if (gm)
    gm->Hiting();
  else
    logError("no live GameManager");
  // Crashes after the failing one still lower hit and reach Hiting, but the counter stays at 2 and
  // the paint and fail steps do not run again.
  if (a >= kFailingHit) return;
  a += 1;
  if (Text* t = totalHitTaxt.get()) t->setText(counterText());
  if (a != kFailingHit) return;
  GameObject* other = c.otherObject.get();
  MeshRenderer* r = other ? other->getComponent<MeshRenderer>() : nullptr;
  if (r && r->material())
    r->material()->color = Color(1, 0, 0, 1);
  else
    logError("hit object '" + (other ? other->path() : std::string("?")) + "' has no mesh renderer to paint");
  // Set even when there is no GameManager, because pickupRule reads this flag to refuse coins.
  GameSession::current().levelFail = true;
  if (gm) gm->LevelFail();
}

// Makes the body kinematic first, so forces and collisions no longer move the car once the level
// is complete.
void Player_Colliders::finishRule(const Contact& c) {
  if (auto* body = gameObject().getComponent<RigidBody>())
    body->setKinematic(true);
  else
    logError("the car has no rigid body");
  if (GameManager* gm = GameManager::Instance.get())
    gm->LevelComplete();
  else
    logError("no live GameManager");
  if (modes::is(Prefs::getInt(keys::Mode), ModeKind::Checkpoints))
    if (GameObject* other = c.otherObject.get()) other->setActive(false);
}

void Player_Colliders::pickupRule(const Contact& c) {
  // Behind the fail panel the car may still roll through coins: a lost
  // level pays nothing more.
  if (GameSession::current().levelFail || GameSession::current().raceLost) return;
  Collider* col = c.otherCollider.get();
  // The coin is destroyed only after a delay, so its disabled collider is what marks it as taken
  // and keeps a second contact from scoring again.
  if (col && !col->enabled()) return;  // already picked up in this step
  if (col)
    col->setEnabled(false);
  else
    logError("coin '" + (c.otherObject ? c.otherObject->path() : std::string("?")) + "' has no collider");
  if (GameManager* gm = GameManager::Instance.get())
    gm->ScorePoint();
  else
    logError("no live GameManager");
  Engine::current()->world().destroy(c.otherObject, 0.2f);
}

}  // namespace tr
