/*
 * Keeps TotalScore, the coin label and the stored balance in step. awake and update read the
 * store, AddScore writes to it at once, and the routine begun in start compares the two before it
 * stores.
 */
#include "level/ItemManager.h"
#include "platform/core/game_object.h"

#include <string>

#include "platform/prefs/prefs.h"
#include "platform/ui/graphic.h"
#include "state/pref_keys.h"

namespace tr {
TR_REGISTER(ItemManager)

void ItemManager::reflect(TypeBuilder<ItemManager>& t) {
  t.field("TotalScore", &ItemManager::TotalScore)
      .field("ScoreText", &ItemManager::ScoreText)
      .op("AddScore", &ItemManager::AddScore);
}

void ItemManager::awake() {
  TotalScore = Prefs::getInt(keys::Coins);
  lastSynced_ = TotalScore;
}

void ItemManager::start() { startRoutine(periodicStore()); }

void ItemManager::update() {
  // The store wins each frame, so a change made to TotalScore alone is lost here; coins must go
  // through AddScore.
  TotalScore = Prefs::getInt(keys::Coins);
  lastSynced_ = TotalScore;
  show();
}

void ItemManager::AddScore(int value) {
  TotalScore = Prefs::saturatingAdd(TotalScore, value);  // stops at the 32-bit limit
  Prefs::setInt(keys::Coins, TotalScore);
  lastSynced_ = TotalScore;
  show();
}

void ItemManager::show() {
  if (Text* t = ScoreText.get()) t->setText(std::to_string(TotalScore));
}

Routine ItemManager::periodicStore() {
  for (;;) {
    co_await waitSeconds(3);
    int32_t stored = Prefs::getInt(keys::Coins);
    // With lastSynced_ at 50, a stored 30 is another component's change, so 30 is taken over.
    if (stored == lastSynced_) {
      Prefs::setInt(keys::Coins, TotalScore);
      lastSynced_ = TotalScore;
    } else {
      TotalScore = stored;  // someone else changed the balance since we read it: keep theirs
      lastSynced_ = stored;
      show();
    }
  }
}

}  // namespace tr
