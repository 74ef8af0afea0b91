/*
 * Shows the variant for the stored color; touching the finish unlocks the next level and, after a
 * delay, Wait shows the completion object, mutes the audio and freezes game time.
 */
#include "level/Player.h"
#include "platform/core/game_object.h"

#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs.h"
#include "state/pref_keys.h"

namespace tr {
TR_REGISTER(Player)

void Player::reflect(TypeBuilder<Player>& t) {
  t.field("LevelComplete", &Player::LevelComplete)
      .field("Player1", &Player::Player1)
      .field("Player2", &Player::Player2)
      .field("Player3", &Player::Player3)
      .field("Player4", &Player::Player4)
      .field("Player5", &Player::Player5)
      .op("Wait", &Player::Wait);
}

void Player::start() {
  int c = Prefs::getInt(keys::Color);
  // A color outside 1..5 leaves the variants as the scene set them; color 3 shows Player3 and
  // hides the others.
  if (c < 1 || c > 5) return;
  ObjectRef variants[] = {Player1, Player2, Player3, Player4, Player5};
  for (int i = 0; i < 5; ++i)
    if (GameObject* v = variants[i].get()) v->setActive(i == c - 1);
}

void Player::onTriggerEnter(const Contact& c) {
  if (c.otherTag != "Finish") return;
  int L = Prefs::getInt(keys::Level);
  Prefs::setString(Prefs::key(keys::LevelsssPrefix, L + 1), "unlocked");
  invoke("Wait", 3);
}

void Player::Wait() {
  if (GameObject* o = LevelComplete.get()) o->setActive(true);
  // Saved on the first call only, since a second one would record the muted 0 and onDestroy would
  // restore silence.
  if (!silenced_) volumeBefore_ = AudioListener::volume();
  silenced_ = true;
  AudioListener::setVolume(0);
  Time::current()->setTimeScale(0);
}

void Player::onDestroy() {
  if (silenced_) AudioListener::setVolume(volumeBefore_);
}

}  // namespace tr
