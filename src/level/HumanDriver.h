// A driver held to what a person at a keyboard does, for the level check:
// steering, gas and brake are keys, on or off; what it does lags what it
// saw by a reaction time; and it sees only what the screen shows: its car,
// the speed, the route guide's arrow and distance, and the road within
// sight (the route from where the guide places the car on, up to the first
// point further than `sightMetres` away). Nothing further along the route.
//
// It presses the same keys a player does (arrows; R once stuck), through
// the engine's input, so the car answers it as it answers a player. A
// fixed seed gives its small misjudgements of angle and speed, so a run
// repeats exactly.
#pragma once
#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "platform/core/math.h"

namespace tr {

class World;

struct HumanDriverLimits {
  double reactionSeconds = 0.25;  // from seeing to the key going down or up
  float sightMetres = 40;         // how far along the road it sees
  uint32_t seed = 1;
};

// What the screen shows the driver in one frame.
struct DriverView {
  Vec3 carPosition{0}, carForward{0, 0, 1}, carUp{0, 1, 0};
  float speed = 0;          // forward m/s
  float arrowDegrees = 0;   // the route guide's arrow; > 0 = the way is to the left
  float metresLeft = 0;     // the route guide's distance
  std::vector<Vec3> road;   // the road in sight, from the car's place on it onward
};

class HumanDriver {
 public:
  explicit HumanDriver(HumanDriverLimits limits = {});

  // Reads the level's car, route guide and route from `world` into a view
  // (false when there is no car or guide yet).
  bool look(const World& world, DriverView& view) const;

  // Decides on what `view` shows at game time `now`, and sets the keys to
  // what it decided a reaction time ago.
  void drive(double now, const DriverView& view);
  // Lets go of every key it holds.
  void release();

  int rPresses() const { return rPresses_; }

 private:
  struct Keys {
    bool gas = false, brake = false, left = false, right = false, recover = false;
  };
  struct Decision {
    double at;
    Keys keys;
  };
  Keys decide(double now, const DriverView& view);
  void apply(const Keys& k);

  HumanDriverLimits limits_;
  std::mt19937 rng_;
  std::deque<Decision> pending_;
  Keys held_, lastDue_;
  double flippedSince_ = 0;
  Vec2 lastForward_{0, 1};
  double lastSeen_ = -1;
  float angleNoise_ = 0, speedNoise_ = 0;
  double noiseUntil_ = -1;
  // Being stuck, as a person notices it: little progress for a while.
  Vec3 progressPlace_{0};
  double progressSince_ = 0;
  bool progressSet_ = false;
  double reverseUntil_ = -1;
  double recoveredAt_ = -100;
  int reverses_ = 0;
  int rPresses_ = 0;
};

}  // namespace tr
