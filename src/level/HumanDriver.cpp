#include "level/HumanDriver.h"

#include <algorithm>
#include <cmath>

#include "level/GameManager.h"
#include "level/LevelLayout.h"
#include "level/RouteGuide.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/vehicle_controller.h"

namespace tr {
namespace {

// How a person judges the road, fixed: these are its habits, not its limits.
constexpr float kCruise = 20;          // m/s on a clear straight
constexpr float kBrakeJudged = 4.5f;   // m/s² it expects to lose braking
constexpr float kSampleMetres = 2;     // how finely it reads the road's bends
constexpr float kSteerDeadband = 2;        // degrees off the aim it lets be
constexpr float kFullSteerDegrees = 15;    // this far off, it holds the key down
constexpr float kSteerLead = 0.2f;         // seconds of the car's swing it allows for beyond its reaction
constexpr double kTapPeriod = 0.2;         // seconds between taps of a steering key
constexpr double kStuckSeconds = 2.5;  // little progress this long: back up
constexpr float kStuckMetres = 1.5f;
constexpr double kReverseSeconds = 1.4;
constexpr double kFlippedSeconds = 1.5;

Vec2 flat(Vec3 v) { return {v.x, v.z}; }

// Signed degrees from `from` to `to` in the ground plane, read as the
// route guide's arrow reads them: > 0 = to the left.
float degreesBetween(Vec2 from, Vec2 to) {
  float cross = from.x * to.y - from.y * to.x;
  return glm::degrees(std::atan2(cross, glm::dot(from, to)));
}

// The speed a person takes a bend of this many degrees at.
float cornerSpeed(float degrees) {
  float d = std::abs(degrees);
  if (d <= 15) return kCruise;
  if (d >= 90) return std::max(7.f, 9.f - (d - 90) * 0.05f);
  return kCruise + (9.f - kCruise) * (d - 15) / 75.f;
}

}  // namespace

HumanDriver::HumanDriver(HumanDriverLimits limits) : limits_(limits), rng_(limits.seed) {}

bool HumanDriver::look(const World& world, DriverView& view) const {
  GameManager* gm = GameManager::Instance.get();
  GameObject* car = gm ? gm->activeCar().get() : nullptr;
  RouteGuide* guide = world.findObjectOfType<RouteGuide>();
  if (!car || !guide) return false;
  const Transform& t = car->transform();
  view.carPosition = t.position();
  view.carForward = t.forward();
  view.carUp = t.rotation() * kUp;
  auto* v = car->getComponent<VehicleController>();
  view.speed = v ? v->currentSpeed() : 0;
  view.arrowDegrees = guide->arrowDegrees();
  view.metresLeft = guide->metresLeft();
  view.road.clear();
  LevelLayout* layout = guide->layout.get();
  if (!layout || layout->route().size() < 2) return true;
  const std::vector<Vec3>& r = layout->route();
  // The road from the car's place on it onward, read every couple of
  // metres, up to the first stretch out of sight.
  float along = guide->carAlong(), walked = 0;
  size_t i = 0;
  while (i + 1 < r.size() && walked + glm::length(flat(r[i + 1]) - flat(r[i])) < along)
    walked += glm::length(flat(r[i + 1]) - flat(r[i])), ++i;
  float s = along;
  for (int n = 0; n < 200 && i + 1 < r.size(); ++n) {
    float len = glm::length(flat(r[i + 1]) - flat(r[i]));
    if (s > walked + len) {
      walked += len;
      ++i;
      continue;
    }
    float f = len > 1e-4f ? (s - walked) / len : 0.f;
    Vec3 p = glm::mix(r[i], r[i + 1], std::clamp(f, 0.f, 1.f));
    if (glm::length(flat(p) - flat(view.carPosition)) > limits_.sightMetres) break;
    view.road.push_back(p);
    s += kSampleMetres;
  }
  return true;
}

HumanDriver::Keys HumanDriver::decide(double now, const DriverView& v) {
  Keys k;
  if (now >= noiseUntil_) {
    std::uniform_real_distribution<float> angle(-1.5f, 1.5f), speed(-0.8f, 0.8f);
    angleNoise_ = angle(rng_);
    speedNoise_ = speed(rng_);
    noiseUntil_ = now + 0.6;
  }
  Vec2 fwd = glm::length(flat(v.carForward)) > 1e-3f ? glm::normalize(flat(v.carForward)) : Vec2(0, 1);

  // Where to aim: a point on the road ahead, further the faster it goes;
  // with no road in sight, the way the arrow points.
  float error = v.arrowDegrees;
  float target = kCruise;
  if (!v.road.empty()) {
    // The nearest road point in sight, then a little further on.
    size_t near = 0;
    float best = 1e9f;
    for (size_t i = 0; i < v.road.size(); ++i) {
      float d = glm::length(flat(v.road[i]) - flat(v.carPosition));
      if (d < best) best = d, near = i;
    }
    float ahead = std::clamp(6.f + 0.7f * std::abs(v.speed), 9.f, 22.f);
    size_t aim = std::min(v.road.size() - 1, near + size_t(ahead / kSampleMetres));
    Vec2 to = flat(v.road[aim]) - flat(v.carPosition);
    if (glm::length(to) > 0.5f) error = degreesBetween(fwd, glm::normalize(to));
    // The speed for the bends in sight, braking in time for each.
    Vec2 start = aim > near ? flat(v.road[std::min(near + 1, v.road.size() - 1)]) - flat(v.road[near]) : fwd;
    if (glm::length(start) < 1e-4f) start = fwd;
    start = glm::normalize(start);
    for (size_t i = near + 1; i + 1 < v.road.size(); ++i) {
      Vec2 seg = flat(v.road[i + 1]) - flat(v.road[i]);
      if (glm::length(seg) < 1e-4f) continue;
      float bend = degreesBetween(start, glm::normalize(seg));
      float dist = float(i - near) * kSampleMetres;
      float vc = cornerSpeed(bend);
      target = std::min(target, std::sqrt(vc * vc + 2 * kBrakeJudged * std::max(0.f, dist - 3)));
    }
  }
  // A person sees the car swinging and lets go before it points at the
  // aim: the heading it will have once its hands have answered.
  float yawRate = 0;  // degrees per second, > 0 = turning left
  if (lastSeen_ >= 0 && now > lastSeen_) yawRate = degreesBetween(lastForward_, fwd) / float(now - lastSeen_);
  lastForward_ = fwd;
  lastSeen_ = now;
  error -= yawRate * float(limits_.reactionSeconds + kSteerLead);
  error += angleNoise_;
  // Pointing well away from the way: slow down to turn.
  if (std::abs(error) > 35) target = std::min(target, 7.f);
  target += speedNoise_;

  // On/off steering as a person taps a key: held for longer the further
  // the car points off the aim, in short taps, let go near the aim.
  float want = std::clamp(error / kFullSteerDegrees, -1.f, 1.f);
  double phase = std::fmod(now, kTapPeriod) / kTapPeriod;
  bool tap = std::abs(error) > kSteerDeadband && phase < std::max(0.3f, std::abs(want));
  k.left = tap && want > 0;
  k.right = tap && want < 0;
  if (v.speed < target - 0.5f) k.gas = true;
  else if (v.speed > target + 1.5f) k.brake = true;

  // Stuck: back up a moment, steering the other way; after that, or on the
  // roof, R puts the car back on the road.
  if (!progressSet_ || glm::length(v.carPosition - progressPlace_) > kStuckMetres) {
    progressPlace_ = v.carPosition;
    progressSince_ = now;
    progressSet_ = true;
    if (now > reverseUntil_) reverses_ = 0;
  }
  bool flipped = v.carUp.y < 0.3f;
  if (!flipped) flippedSince_ = now;
  bool recentlyRecovered = now - recoveredAt_ < 2.0;
  if (!recentlyRecovered && (now - flippedSince_ > kFlippedSeconds || reverses_ >= 2)) {
    k = Keys{};
    k.recover = true;
    recoveredAt_ = now;
    reverses_ = 0;
    progressSince_ = now;
    reverseUntil_ = -1;
    return k;
  }
  if (now < reverseUntil_) {
    k.gas = false;
    k.brake = true;
    std::swap(k.left, k.right);
    return k;
  }
  if (now - progressSince_ > kStuckSeconds && !recentlyRecovered) {
    reverseUntil_ = now + kReverseSeconds;
    progressSince_ = now + kReverseSeconds;
    ++reverses_;
  }
  return k;
}

void HumanDriver::drive(double now, const DriverView& view) {
  pending_.push_back({now, decide(now, view)});
  // What it decided a reaction time ago reaches the keys now.
  const Keys* due = nullptr;
  while (!pending_.empty() && pending_.front().at <= now - limits_.reactionSeconds + 1e-9) {
    lastDue_ = pending_.front().keys;
    if (lastDue_.recover) ++rPresses_;
    pending_.pop_front();
    due = &lastDue_;
  }
  Keys keys = due ? *due : held_;
  if (!due) keys.recover = false;
  apply(keys);
  lastDue_.recover = false;
}

void HumanDriver::apply(const Keys& k) {
  Input::setKey(Key::Up, k.gas);
  Input::setKey(Key::Down, k.brake);
  Input::setKey(Key::Left, k.left);
  Input::setKey(Key::Right, k.right);
  Input::setKey(Key::R, k.recover);
  held_ = k;
  held_.recover = false;
}

void HumanDriver::release() {
  apply(Keys{});
  pending_.clear();
}

}  // namespace tr
