// The player car's contact rules: what touching or entering an object
// means by the other object's tag (hit, finish, coin pickup, repaint, boost
// zone), and the hit counter shown to the player. Sits on the car object
// that carries the rigid body and the vehicle controller.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class Text;

class Player_Colliders : public Component {
 public:
  TR_COMPONENT(Player_Colliders)
  int32_t hit = 3;      // 1 off at every hit (stored by older scenes; the HUD shows countedHits)
  Ref<Text> totalHitTaxt;  // the HUD counter: "<hits taken> of 2"

  // The hit that fails the level.
  static constexpr int kFailingHit = 2;
  // A car that bounces off an obstacle and touches it again, or scrapes
  // along it, has crashed once: contacts with the object of the last hit
  // within this many seconds of it are that same hit.
  static constexpr double kSameCrashSeconds = 1.5;
  // Hits that counted toward failing (at most kFailingHit).
  int countedHits() const { return a; }
  // What the HUD counter reads: "0 of 2" before any hit.
  std::string counterText() const { return std::to_string(a) + " of " + std::to_string(kFailingHit); }
  // The name of what the car hit last ("" before any hit).
  const std::string& lastHitName() const { return lastHit_; }

  void start() override;
  void onCollisionEnter(const Contact& c) override;
  void onTriggerEnter(const Contact& c) override;
  void onTriggerStay(const Contact& c) override;
  static void reflect(TypeBuilder<Player_Colliders>& t);

 private:
  void hitRule(const Contact& c);
  void finishRule(const Contact& c);
  void pickupRule(const Contact& c);
  int32_t a = 0;
  std::string lastHit_;
  ObjectRef lastHitObject_;
  double lastHitAt_ = -1e9;
};

}  // namespace tr
