// A particle system: bursts of small coloured quads (fireworks, sparks)
// that rise, spread and fade. play() starts emitting, stop() stops new ones.
#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/reflect.h"

namespace tr {

class ParticleSystem : public Component {
 public:
  TR_COMPONENT(ParticleSystem)
  bool playOnAwake = false;
  bool loop = true;
  float rate = 40;        // particles per second
  float lifetime = 1.6f;  // seconds
  float speed = 9;
  float spread = 0.6f;    // 0 = straight up, 1 = every direction
  float size = 0.35f;
  float gravity = 6;
  std::vector<Color> colors{{1, 0.3f, 0.2f, 1}, {1, 0.9f, 0.2f, 1}, {0.3f, 0.7f, 1, 1}};

  void play();
  void stop();
  bool isPlaying() const { return playing_; }

  struct Particle {
    Vec3 pos, vel;
    float age, life;
    Color color;
  };
  const std::vector<Particle>& particles() const { return particles_; }

  void awake() override;
  void update() override;
  static void reflect(TypeBuilder<ParticleSystem>& t);

 private:
  bool playing_ = false;
  float emitDebt_ = 0;
  uint32_t seed_ = 12345;
  std::vector<Particle> particles_;
};

}  // namespace tr
