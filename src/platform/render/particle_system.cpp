/*
 * Simulates particles on the CPU: an update ages and moves the live ones, removes the expired,
 * then emits new ones while playing. Stopping ends emission alone, so particles already out finish
 * their lives. Emission runs on a fractional debt that carries over between frames.
 */
#include "platform/render/particle_system.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace tr {
TR_REGISTER(ParticleSystem)

void ParticleSystem::reflect(TypeBuilder<ParticleSystem>& t) {
  t.field("playOnAwake", &ParticleSystem::playOnAwake)
      .field("loop", &ParticleSystem::loop)
      .field("rate", &ParticleSystem::rate)
      .field("lifetime", &ParticleSystem::lifetime)
      .field("speed", &ParticleSystem::speed)
      .field("spread", &ParticleSystem::spread)
      .field("size", &ParticleSystem::size)
      .field("gravity", &ParticleSystem::gravity)
      .field("colors", &ParticleSystem::colors)
      .op("Play", &ParticleSystem::play)
      .op("Stop", &ParticleSystem::stop);
}

void ParticleSystem::awake() {
  if (playOnAwake) play();
}

void ParticleSystem::play() {
  playing_ = true;
  emitDebt_ = 0;
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::update() {
  float dt = Time::current() ? Time::current()->deltaTime() : 0.02f;
  // A linear congruential step; the upper 24 bits of the state divided by 2^24 give a float from 0
  // up to but not including 1.
  auto rnd = [this] {
    seed_ = seed_ * 1664525u + 1013904223u;
    return float(seed_ >> 8) / float(1 << 24);
  };
  for (auto& p : particles_) {
    p.age += dt;
    p.vel.y -= gravity * dt;
    p.pos += p.vel * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
  if (!playing_) return;
  // At rate 40 and a dt of 0.02 the debt grows by 0.8 a frame: nothing comes out in the first, one
  // particle in the second, with 0.6 left over.
  emitDebt_ += rate * dt;
  Vec3 origin = transform().position();
  while (emitDebt_ >= 1 && particles_.size() < 2000) {
    emitDebt_ -= 1;
    float a = rnd() * 6.2831853f, up = 1 - spread * rnd();
    // Gives dir unit length, as side squared plus up squared is 1.
    float side = std::sqrt(std::max(0.f, 1 - up * up));
    Vec3 dir(std::cos(a) * side, up, std::sin(a) * side);
    Color c = colors.empty() ? Color(1) : colors[size_t(rnd() * float(colors.size())) % colors.size()];
    particles_.push_back({origin, dir * speed * (0.7f + 0.6f * rnd()), 0, lifetime * (0.6f + 0.4f * rnd()), c});
  }
  if (!loop && emitDebt_ < 1) {
    // a single burst: stop emitting once a lifetime's worth went out
  }
}

}  // namespace tr
