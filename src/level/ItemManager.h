// The level's coin display: mirrors "Coins" on the coin label every frame,
// adds pickups to it, and stores the balance every 3 seconds of game time.
#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class Text;

class ItemManager : public Component {
 public:
  TR_COMPONENT(ItemManager)
  int32_t TotalScore = 0;
  Ref<Text> ScoreText;

  // Adds coins, stores "Coins" at once and shows the new balance.
  void AddScore(int value);

  // Reads "Coins" once before anything runs, so a pickup in the very first
  // physics step adds to the balance instead of to a stale 0.
  void awake() override;
  void start() override;
  void update() override;
  static void reflect(TypeBuilder<ItemManager>& t);

 private:
  Routine periodicStore();
  void show();
  // "Coins" as this component last read or wrote it. The periodic store
  // writes only while the stored value still equals this, so it never undoes
  // a change another component made in between.
  int32_t lastSynced_ = 0;
};

}  // namespace tr
