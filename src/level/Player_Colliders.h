// The player car's contact rules: what touching or entering an object
// means by the other object's tag (hit, finish, coin pickup, repaint, boost
// zone), and the hit counter shown to the player. Sits on the car object
// that carries the rigid body and the vehicle controller.
#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class Text;

class Player_Colliders : public Component {
 public:
  TR_COMPONENT(Player_Colliders)
  int32_t hit = 3;      // shown to the player; 1 off at every hit
  Ref<Text> totalHitTaxt;

  // Hits that counted toward failing (at most 2).
  int countedHits() const { return a; }

  void onCollisionEnter(const Contact& c) override;
  void onTriggerEnter(const Contact& c) override;
  void onTriggerStay(const Contact& c) override;
  static void reflect(TypeBuilder<Player_Colliders>& t);

 private:
  void hitRule(const Contact& c);
  void finishRule(const Contact& c);
  void pickupRule(const Contact& c);
  int32_t a = 0;
};

}  // namespace tr
