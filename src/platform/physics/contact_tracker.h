// Turns Bullet's contact manifolds into begin/enter/stay/exit events.
//
// After each step every manifold with contact points is read (trigger volumes
// have CF_NO_CONTACT_RESPONSE, so Bullet still computes their narrowphase
// points but never pushes). A pair starts touching when a point is within
// kTouchDistance and keeps touching while Bullet keeps any point for it (Bullet
// drops points beyond its ~2 cm breaking threshold), so resting contacts do
// not flicker. Bullet's compound shapes drop a pair's points for a step now and
// then while two boxes rest face to face (their exact AABB test flickers), so a
// solid pair only counts as separated after kSolidGraceSteps steps without any
// point. Solid pairs report ContactBegin once per touch; pairs where one
// side is a trigger report TriggerEnter, TriggerStay on every step they
// overlap (the entering step included) and TriggerExit on the first step they
// no longer do. Events come in both directions and in pair-id order, so the
// same simulation yields the same event list.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/physics/physics_types.h"

class btDispatcher;

namespace tr {

class ContactTracker {
 public:
  static constexpr float kTouchDistance = 0.005f;
  static constexpr int kSolidGraceSteps = 3;

  // Appends this step's events; user tags are left 0 for the caller to fill.
  void update(btDispatcher& dispatcher, std::vector<ContactEvent>& out);
  // Drops every pair of the body without any event (removed, disabled, or its
  // trigger flag changed).
  void forget(BodyId body);
  void clear() { pairs_.clear(); }
  size_t pairCount() const { return pairs_.size(); }

 private:
  struct Pair {
    uint64_t key;
    BodyId a, b;  // a < b
    bool trigger;
    float distance;
    glm::vec3 point;
    int missing;  // steps in a row without points (solid pairs)
  };
  static void emit(std::vector<ContactEvent>& out, ContactEvent::Kind kind, const Pair& p);

  std::vector<Pair> pairs_;  // touching pairs, sorted by key
  std::vector<Pair> seen_;   // scratch: this step's manifolds
  std::vector<Pair> next_;   // scratch
};

}  // namespace tr
