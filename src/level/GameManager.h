// The level scene's controller. It sets the level up from the choices the
// menu stored (car, mode, level, control scheme), offers pause, resume,
// restart, home, the time-stop and rear-view switches and the small effects
// the contact rules ask for, runs the level's outcomes (fail, completion with
// its reward and stored progress, next level) and the coin pickup.
//
// Set-up and controls are in GameManager.cpp, outcomes and rewards in
// LevelOutcomes.cpp, the pickup in LevelPickup.cpp. Other components reach
// the live controller through Instance.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "level/AwardItem.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/single_instance.h"
#include "platform/core/prefab_ref.h"
#include "platform/core/reflect.h"

namespace tr {

class Animation;
class AudioSource;
class ItemManager;
class Material;
class ParticleSystem;
class Text;

class GameManager : public Component {
 public:
  TR_COMPONENT(GameManager)

  std::vector<Ref<ParticleSystem>> FinishPointPar;  // finish fireworks; the first is used
  Ref<AudioSource> Finish_Audio;
  std::vector<ObjectRef> HitTexture;  // hit flash; the first is used
  Ref<AudioSource> Hit_Audio;
  ObjectRef Notifaction;              // shown for 3 s at a checkpoint
  std::vector<ObjectRef> rearViewCam;  // the first 8 are switched together
  ObjectRef rearViewImage;
  Ref<AudioSource> ReverseSound;
  Ref<Animation> scoreAnim;  // clip "Score" plays at a pickup
  AwardItem itemType = AwardItem::CoinAward;
  Ref<ItemManager> manager;  // found at start
  int32_t awardScore = 100;  // coins per pickup
  bool playAudio = false;
  Ref<AudioSource> awardAudioSource;
  static inline SingleInstance<GameManager> Instance;
  float booster = 0;  // speed gained per second inside a boost zone
  std::vector<ObjectRef> playerCars;  // garage order, all inactive until start
  std::vector<PrefabRef> Mode1Level;  // entry i holds level i + 1 of modes 0 and 1
  ObjectRef LevelFailedPanel;
  ObjectRef LevelCompletePanel;
  ObjectRef LevelPasuePanel;
  Ref<Text> levelIndicator;

  // -- set-up and controls --
  void LevelPause();
  void Resume();
  void RestartLevel();
  void Home();
  void StopTime();
  void TimeOn();
  void BackCam(bool activeStatus);
  void SoundON();
  void SoundOff();
  void ControlChnagers(bool changeControl);
  void Hiting();
  void NotifactionEnabled();
  void PlayerBody();

  // -- outcomes and rewards --
  void LevelFail();
  void LevelComplete();
  void FireWorksActivator();
  void LoadNextLevel();
  void ShowZorvoRewarded(const std::string& whichReward);
  void WatchVideo_ToAdScore();
  void Rewarded();
  void RewardDoubler();
  void RewardedCashZorvo();
  void RateOK();
  void OpenURL(const std::string& url);

  // -- pickup --
  void ScorePoint();

  // What the set-up produced: the copy of the level object (modes 0 and 1;
  // empty otherwise) and the active car. Empty before start.
  ObjectRef activeLevel() const { return activeLevel_; }
  ObjectRef activeCar() const { return activeCar_; }

  // The per-mode constants: completing a level at or above the threshold
  // opens one more mode; the last level ends the mode. -1 = none.
  static int modeThreshold(int mode);
  static int modeLastLevel(int mode);

  // What this level's completion paid, in coins (and in "Currency"): the
  // level reward once the complete panel opened (0 before), and the double
  // reward once a 2X video paid it (0 before). One double per completion.
  int32_t levelRewardPaid() const { return levelRewardPaid_; }
  int32_t doubleRewardPaid() const { return doubleRewardPaid_; }

  void awake() override;
  void start() override;
  static void reflect(TypeBuilder<GameManager>& t);

 private:
  void LevelActivator();
  void LevelIndicator();
  void ControlChecker();
  void Waiting();
  void NotifactionWait();
  void ActualComplete();
  void LevelCompleteReward();
  void LevelUnlock();
  void LoadNextLevelInstant();

  // "Color" as a position of playerCars: an out-of-range value gives the
  // nearest valid position (with a warning); -1 when the list is empty.
  int storedCarIndex() const;
  GameObject* storedCar() const;
  void setCarKinematic(bool kinematic);
  // The pause holds the car still; the resume gives back the motion it had.
  void holdCarForPause();
  void releaseCarFromPause();
  void prepareCoinGroups(GameObject& level);
  std::vector<Material*> paintedMaterials(size_t carPosition) const;
  void reapplyLevelPaint();

  // A skipped level counts as passed in the grid, so the next one opens.
  void markSkippedLevelPassed();

  ObjectRef activeLevel_;
  ObjectRef activeCar_;
  int32_t levelRewardPaid_ = 0;
  int32_t doubleRewardPaid_ = 0;
  std::string askedReward_;  // the reward kind of the video asked for last
  // The car's motion when the pause froze it (a kinematic body forgets its
  // velocity); empty when no pause holds it.
  std::optional<std::pair<Vec3, Vec3>> motionAtPause_;
};

}  // namespace tr
