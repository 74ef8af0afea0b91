/*
 * Sets the level up from stored preferences, then answers the scene's calls for pause, sound,
 * cameras, hits and paint. awake resets time and audio and registers the level generator; start
 * then clears the session's outcome flags, activates the car, places it in a road level's copy and
 * applies the controls. Pause and resume look the car up again by its stored index. Paint is kept
 * in GameSession: PlayerBody writes it and set-up reads it back. The hit flash and the
 * notification are switched on at once and off by a delayed call.
 */
#include "level/GameManager.h"
#include "state/game_session.h"
#include "platform/core/game_object.h"

#include <algorithm>
#include <cctype>

#include "ads/core/AdKitEvents.h"
#include "level/ItemManager.h"
#include "level/generator/level_generator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/prefs/prefs.h"
#include "platform/render/animation.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/ui/graphic.h"
#include "state/modes.h"
#include "state/ControlScheme.h"
#include "state/VideoRewards.h"
#include "state/pref_keys.h"
#include "state/stored_level.h"

namespace tr {
TR_REGISTER(GameManager)

void GameManager::reflect(TypeBuilder<GameManager>& t) {
  // The delayed calls go by these names, so "Waiting" and "NotifactionWait" must match the strings
  // that Hiting and NotifactionEnabled pass to invoke.
  t.field("FinishPointPar", &GameManager::FinishPointPar)
      .field("Finish_Audio", &GameManager::Finish_Audio)
      .field("HitTexture", &GameManager::HitTexture)
      .field("Hit_Audio", &GameManager::Hit_Audio)
      .field("Notifaction", &GameManager::Notifaction)
      .field("rearViewCam", &GameManager::rearViewCam)
      .field("rearViewImage", &GameManager::rearViewImage)
      .field("ReverseSound", &GameManager::ReverseSound)
      .field("scoreAnim", &GameManager::scoreAnim)
      .field("itemType", &GameManager::itemType)
      .field("manager", &GameManager::manager)
      .field("awardScore", &GameManager::awardScore)
      .field("playAudio", &GameManager::playAudio)
      .field("awardAudioSource", &GameManager::awardAudioSource)
      .field("booster", &GameManager::booster)
      .field("playerCars", &GameManager::playerCars)
      .field("Mode1Level", &GameManager::Mode1Level)
      .field("LevelFailedPanel", &GameManager::LevelFailedPanel)
      .field("LevelCompletePanel", &GameManager::LevelCompletePanel)
      .field("LevelPasuePanel", &GameManager::LevelPasuePanel)
      .field("levelIndicator", &GameManager::levelIndicator)
      .op("LevelPause", &GameManager::LevelPause)
      .op("Resume", &GameManager::Resume)
      .op("RestartLevel", &GameManager::RestartLevel)
      .op("Home", &GameManager::Home)
      .op("StopTime", &GameManager::StopTime)
      .op("TimeOn", &GameManager::TimeOn)
      .op("BackCam", &GameManager::BackCam)
      .op("SoundON", &GameManager::SoundON)
      .op("SoundOff", &GameManager::SoundOff)
      .op("ControlChnagers", &GameManager::ControlChnagers)
      .op("Hiting", &GameManager::Hiting)
      .op("NotifactionEnabled", &GameManager::NotifactionEnabled)
      .op("PlayerBody", &GameManager::PlayerBody)
      .op("LevelFail", &GameManager::LevelFail)
      .op("LevelComplete", &GameManager::LevelComplete)
      .op("FireWorksActivator", &GameManager::FireWorksActivator)
      .op("LoadNextLevel", &GameManager::LoadNextLevel)
      .op("ShowZorvoRewarded", &GameManager::ShowZorvoRewarded)
      .op("WatchVideo_ToAdScore", &GameManager::WatchVideo_ToAdScore)
      .op("Rewarded", &GameManager::Rewarded)
      .op("RewardDoubler", &GameManager::RewardDoubler)
      .op("RewardedCashZorvo", &GameManager::RewardedCashZorvo)
      .op("RateOK", &GameManager::RateOK)
      .op("OpenURL", &GameManager::OpenURL)
      .op("ScorePoint", &GameManager::ScorePoint)
      // delayed calls
      .op("Waiting", &GameManager::Waiting)
      .op("NotifactionWait", &GameManager::NotifactionWait)
      .op("ActualComplete", &GameManager::ActualComplete);
}

void GameManager::awake() {
  // RestartLevel clears only the audio pause, so a scene reloaded after StopTime relies on the
  // resets here and in start to run at normal speed.
  Time::current()->setTimeScale(1);
  AudioListener::setPause(false);
  Instance = this;
  // The level's videos pay the coins their buttons announce; the level's
  // own part of a reward (skip, double, time) is Rewarded, bound in the
  // scene.
  AdKitEvents::current().rewardEarned.add(this, [](const std::string& kind) {
    if (kind == "cash" || kind == "skip") Prefs::addInt(keys::Coins, rewards::videoCoins(kind));
  });
  // The level templates come from a generator; make sure it is known before
  // start copies one.
  registerLevelGenerator();
}

void GameManager::start() {
  manager = Engine::current()->world().findObjectOfType<ItemManager>();
  if (!manager) logError("the level scene has no ItemManager; pickups add no coins");
  Time::current()->setTimeScale(1);
  GameSession::current().levelComplete = false;
  GameSession::current().levelFail = false;
  GameSession::current().raceLost = false;
  LevelActivator();
  LevelIndicator();
  Prefs::setInt(keys::Pause, 0);
  // Two stored settings can name a scheme. ControlSelected is applied first and the Control text
  // second, so where both can be read the text has the last word.
  ControlChecker();
  ControlChnagers(false);
}

int GameManager::storedCarIndex() const {
  int n = int(playerCars.size());
  // Handled first because std::clamp needs a lower bound no higher than the upper one, and an
  // empty list would give it 0 and -1.
  if (n == 0) return -1;
  int c = Prefs::getInt(keys::Color);
  if (c < 0 || c >= n) {
    // With 10 cars a stored 12 becomes 9 and a stored -3 becomes 0. The preference is not
    // rewritten, so later lookups warn again.
    int nearest = std::clamp(c, 0, n - 1);
    logWarning("stored Color " + std::to_string(c) + " is outside the car list (0.." + std::to_string(n - 1) +
               "); using car " + std::to_string(nearest));
    return nearest;
  }
  return c;
}

GameObject* GameManager::storedCar() const {
  int c = storedCarIndex();
  GameObject* car = c < 0 ? nullptr : playerCars[size_t(c)].get();
  if (!car) logError(c < 0 ? "playerCars is empty" : "playerCars[" + std::to_string(c) + "] is missing");
  return car;
}

void GameManager::LevelActivator() {
  GameObject* car = storedCar();
  if (car) car->setActive(true);
  activeCar_ = car;
  // Paint goes on after the car is activated, since paintedMaterials returns nothing for an
  // inactive one.
  reapplyLevelPaint();
  const ModeInfo* mode = modes::find(Prefs::getInt(keys::Mode));
  // An unknown mode number also ends here: the car is active and painted, but no level object is
  // copied and activeLevel_ stays empty.
  if (!mode || !modes::drivesRoadLevel(mode->kind)) return;  // circuits: LevelLayout builds them
  const bool longRoad = mode->kind == ModeKind::LongRoad;

  const PrefabRef* picked = storedLevelObject(Mode1Level, *this, "Mode1Level");
  if (!picked) return;
  const PrefabRef& ref = *picked;
  GameObject* tpl = ref.get();
  if (!tpl) {
    logError("level object '" + ref.name + "' could not be loaded");
    return;
  }
  GameObject* copy = Engine::current()->instantiate(*tpl);
  copy->setActive(true);
  // Recorded before the spawn is looked up, so a level without one still becomes the active level
  // and has its coin groups prepared.
  activeLevel_ = copy;

  // The classic road reads the copy's spawn, the long road the template's: both stand at the same place.
  const char* spawnName = longRoad ? "Spawn_Point1" : "Spawn_Point";
  GameObject* spawn = (longRoad ? tpl : copy)->findChild(spawnName);
  if (!spawn) {
    logError("level object '" + ref.name + "' has no child \"" + spawnName + "\"; the car stays where it is");
  } else if (car) {
    Vec3 p = spawn->transform().position();
    Quat q = spawn->transform().rotation();
    if (auto* body = car->getComponent<RigidBody>())
      body->moveTo(p, q);
    else
      car->transform().setPositionAndRotation(p, q);
  }
  prepareCoinGroups(*copy);
}

// Tests only the level's direct children, by a match that ignores case: "Dollar_Row" becomes
// "dollar_row" and counts as a group. A group answers with the collider on its own object while
// those below it are switched off.
void GameManager::prepareCoinGroups(GameObject& level) {
  for (size_t i = 0; i < level.childCount(); ++i) {
    GameObject* child = level.child(i);
    if (!child) continue;
    std::string lower = child->name();
    // The unsigned char parameter matters, as std::tolower is undefined for negative values other
    // than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
    if (lower.find("dollar") == std::string::npos) continue;
    for (Collider* c : child->getComponentsInChildren<Collider>(false)) c->setEnabled(false);
    // Comes after the sweep: if the search also returned the group's own collider, the opposite
    // order would leave it off.
    if (Collider* own = child->getComponent<Collider>()) own->setEnabled(true);
  }
}

void GameManager::LevelIndicator() {
  if (Text* t = levelIndicator.get())
    t->setText(std::to_string(Prefs::getInt(keys::Level)));
  else
    logError("levelIndicator is not set");
}

void GameManager::ControlChecker() {
  // "ControlSelected" absent reads 0: the steering wheel.
  if (auto scheme = controls::fromControlSelected(Prefs::getInt(keys::ControlSelected))) controls::apply(*scheme);
}

// With false it applies the scheme stored as text, and an unreadable text changes nothing. With
// true it steps to another scheme and stores its text, which the call in start reads back in the
// next level.
void GameManager::ControlChnagers(bool changeControl) {
  if (!changeControl) {
    if (auto scheme = controls::fromControlText(Prefs::getString(keys::Control))) controls::apply(*scheme);
    return;
  }
  // Both flags set is no scheme of the cycle: nothing changes, nothing is stored.
  if (auto scheme = controls::stepFlags()) Prefs::setString(keys::Control, controls::toControlText(*scheme));
}

void GameManager::setCarKinematic(bool kinematic) {
  GameObject* car = storedCar();
  if (!car) return;
  if (auto* body = car->getComponent<RigidBody>())
    body->setKinematic(kinematic);
  else
    logError("car '" + car->name() + "' has no rigid body");
}

// The time scale is not touched: audio is paused and the car's body turns kinematic, while game
// time goes on.
void GameManager::LevelPause() {
  Prefs::setInt(keys::Pause, 1);
  AudioListener::setPause(true);
  if (GameObject* p = LevelPasuePanel.get()) p->setActive(true);
  holdCarForPause();
}

void GameManager::Resume() {
  AudioListener::setPause(false);
  if (GameObject* p = LevelPasuePanel.get()) p->setActive(false);
  releaseCarFromPause();
}

void GameManager::holdCarForPause() {
  GameObject* car = storedCar();
  auto* body = car ? car->getComponent<RigidBody>() : nullptr;
  // A second pause keeps the motion the first one took.
  if (body && !body->isKinematic && !motionAtPause_) motionAtPause_.emplace(body->velocity(), body->angularVelocity());
  // Must follow the reading of the motion, because the body loses its velocity once it is
  // kinematic.
  setCarKinematic(true);
}

void GameManager::releaseCarFromPause() {
  // The body has to be dynamic again before it is given its velocities, or it would not keep them.
  setCarKinematic(false);
  GameObject* car = storedCar();
  auto* body = car ? car->getComponent<RigidBody>() : nullptr;
  if (body && motionAtPause_) {
    body->setVelocity(motionAtPause_->first);
    body->setAngularVelocity(motionAtPause_->second);
  }
  // Cleared even when no body was found, so the next pause can store fresh motion and a later
  // resume cannot bring back an old one.
  motionAtPause_.reset();
}

void GameManager::RestartLevel() {
  AudioListener::setPause(false);
  SceneManager& s = Engine::current()->scenes();
  s.loadScene(s.activeBuildIndex());
}

void GameManager::Home() {
  AudioListener::setPause(false);
  Time::current()->setTimeScale(1);
  Engine::current()->scenes().loadScene(scenes::Garage);
}

void GameManager::StopTime() {
  // Game time still creeps forward instead of stopping: a step of 0.02 s counts as 0.0000002 s.
  Time::current()->setTimeScale(0.00001f);
  AudioListener::setPause(true);
}

void GameManager::TimeOn() {
  logDebug("TimeOn");
  Time::current()->setTimeScale(1);
  AudioListener::setPause(false);
}

void GameManager::BackCam(bool activeStatus) {
  // Switches whatever is there and reports afterwards: with 5 cameras all 5 are handled, then the
  // error is logged. Entries past the eighth are left alone.
  for (size_t i = 0; i < 8 && i < rearViewCam.size(); ++i)
    if (GameObject* cam = rearViewCam[i].get()) cam->setActive(activeStatus);
  if (rearViewCam.size() < 8) logError("rearViewCam holds fewer than 8 cameras");
  if (GameObject* img = rearViewImage.get()) img->setActive(activeStatus);
}

void GameManager::SoundON() {
  if (AudioSource* s = ReverseSound.get()) s->play();
}

void GameManager::SoundOff() {
  if (AudioSource* s = ReverseSound.get()) s->stop();
}

void GameManager::Hiting() {
  if (GameObject* flash = HitTexture.empty() ? nullptr : HitTexture[0].get())
    flash->setActive(true);
  else
    logError("HitTexture[0] is not set; no hit flash");
  if (AudioSource* s = Hit_Audio.get()) s->play();
  // Scheduled even when no flash is set; Waiting makes the same test before it touches the object.
  invoke("Waiting", 1.5f);
}

void GameManager::Waiting() {
  if (GameObject* flash = HitTexture.empty() ? nullptr : HitTexture[0].get()) flash->setActive(false);
}

void GameManager::NotifactionEnabled() {
  if (GameObject* n = Notifaction.get()) n->setActive(true);
  invoke("NotifactionWait", 3);
}

void GameManager::NotifactionWait() {
  if (GameObject* n = Notifaction.get()) n->setActive(false);
}

// The body materials of car position i that the level's paint colours, in
// a fixed order: the "body" renderers' material on the one-material cars
// (0-2), their "bodycolor" materials on the others.
std::vector<Material*> GameManager::paintedMaterials(size_t i) const {
  std::vector<Material*> out;
  GameObject* car = i < playerCars.size() ? playerCars[i].get() : nullptr;
  // An inactive car gives an empty list, which is how PlayerBody and reapplyLevelPaint pass over
  // the cars not in use.
  if (!car || !car->activeInHierarchy()) return out;
  for (MeshRenderer* r : car->getComponentsInChildren<MeshRenderer>(false)) {
    if (r->gameObject().name().find("body") == std::string::npos) continue;
    if (i < 3) {
      if (Material* m = r->material()) out.push_back(m);
    } else {
      for (Material* m : r->materialInstances())
        if (m && m->name.find("bodycolor") != std::string::npos) out.push_back(m);
    }
  }
  return out;
}

void GameManager::PlayerBody() {
  auto randomColor = [] {
    // Separate declarators fix the order of the draws as hue, saturation, value; as arguments of
    // one call their order would be unspecified.
    float h = Random::value(), s = Random::value(), v = Random::value();
    return colorFromHsv(h, s, v);
  };
  std::vector<std::vector<Color>>& kept = GameSession::current().levelPaint;
  for (size_t i = 0; i < playerCars.size(); ++i) {
    std::vector<Material*> ms = paintedMaterials(i);
    if (ms.empty()) continue;
    // Sized to the whole car list so that kept[i] belongs to playerCars[i]. Growing it preserves
    // colours already stored for other cars.
    if (kept.size() < playerCars.size()) kept.resize(playerCars.size());
    kept[i].clear();
    for (Material* m : ms) kept[i].push_back(m->color = randomColor());
  }
}

void GameManager::reapplyLevelPaint() {
  const std::vector<std::vector<Color>>& kept = GameSession::current().levelPaint;
  for (size_t i = 0; i < playerCars.size() && i < kept.size(); ++i) {
    if (kept[i].empty()) continue;
    std::vector<Material*> ms = paintedMaterials(i);
    // The k-th colour returns to the k-th material, which relies on paintedMaterials listing them
    // in the same order each time. If the counts differ, the surplus on either side is ignored.
    for (size_t k = 0; k < ms.size() && k < kept[i].size(); ++k) ms[k]->color = kept[i][k];
  }
}

}  // namespace tr
