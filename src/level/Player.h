// The player car's body variants and its own finish marker: shows the body
// variant that "Color" picks, and at a "Finish" trigger stores the finish
// marker of the next level and, 3 seconds later, shows its finish object,
// silences the audio and stops game time.
#pragma once
#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class Player : public Component {
 public:
  TR_COMPONENT(Player)
  ObjectRef LevelComplete;
  ObjectRef Player1, Player2, Player3, Player4, Player5;

  void start() override;
  void onTriggerEnter(const Contact& c) override;
  void onDestroy() override;
  static void reflect(TypeBuilder<Player>& t);

 private:
  void Wait();
  // The master volume before Wait silenced it; given back when the level
  // scene unloads, so the next level is not left silent.
  float volumeBefore_ = 1;
  bool silenced_ = false;
};

}  // namespace tr
