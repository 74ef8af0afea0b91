/*
 * Compares the pairs touching in this step with those remembered from the last one and turns the
 * differences into events. update reduces the manifolds to one entry per pair, sorts them by key
 * and walks them alongside pairs_, which is kept in the same order. The walk fills next_, which
 * then becomes pairs_.
 */
#include "platform/physics/contact_tracker.h"

#include <algorithm>

#include <btBulletCollisionCommon.h>

#include "platform/physics/bullet_math.h"

namespace tr {

void ContactTracker::emit(std::vector<ContactEvent>& out, ContactEvent::Kind kind, const Pair& p) {
  out.push_back({kind, p.a, p.b, 0, 0, p.point});
  out.push_back({kind, p.b, p.a, 0, 0, p.point});
}

void ContactTracker::update(btDispatcher& dispatcher, std::vector<ContactEvent>& out) {
  seen_.clear();
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    BodyId id0 = static_cast<BodyId>(o0->getUserIndex());
    BodyId id1 = static_cast<BodyId>(o1->getUserIndex());
    // Id 0 marks an object without a body id, which cannot be reported.
    if (id0 == 0 || id1 == 0 || id0 == id1) continue;
    int deepest = 0;
    for (int k = 1; k < points; ++k)
      if (m->getContactPoint(k).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = k;
    const btManifoldPoint& pt = m->getContactPoint(deepest);
    Pair p;
    p.missing = 0;
    p.a = std::min(id0, id1);
    p.b = std::max(id0, id1);
    // The smaller id sits in the high half, so bodies 5 and 2 give the same key in either order,
    // and sorting by key sorts by a, then b.
    p.key = (uint64_t(p.a) << 32) | p.b;
    p.trigger = !o0->hasContactResponse() || !o1->hasContactResponse();
    p.distance = pt.getDistance();
    p.point = toGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * btScalar(0.5));
    seen_.push_back(p);
  }
  // Compounds make several manifolds per pair: keep the deepest of each.
  std::sort(seen_.begin(), seen_.end(), [](const Pair& l, const Pair& r) {
    return l.key != r.key ? l.key < r.key : l.distance < r.distance;
  });
  // unique keeps the first of equal keys, which the sort has made the one with the smallest
  // distance, that is the deepest.
  seen_.erase(std::unique(seen_.begin(), seen_.end(), [](const Pair& l, const Pair& r) { return l.key == r.key; }),
              seen_.end());

  next_.clear();
  size_t i = 0, j = 0;
  // Merge of two sorted lists: a key only in pairs_ has lost its points, a key only in seen_ is
  // new, and a key in both goes on touching. Both lists must be sorted and free of duplicates, or
  // pairs would be mistaken for new ones.
  while (i < pairs_.size() || j < seen_.size()) {
    if (j == seen_.size() || (i < pairs_.size() && pairs_[i].key < seen_[j].key)) {
      // Touching before, no points now.
      Pair p = pairs_[i++];
      if (p.trigger) {
        // The pair has no points in this step, so the exit event carries the last point stored.
        emit(out, ContactEvent::TriggerExit, p);
      } else if (++p.missing <= kSolidGraceSteps) {
        // Steps 1 to 3 without points keep the pair, and points that return in that time cause no
        // second ContactBegin. On the fourth it is dropped without an event.
        next_.push_back(p);  // maybe a flicker: keep it a little longer
      }
    } else if (i == pairs_.size() || seen_[j].key < pairs_[i].key) {
      const Pair& p = seen_[j++];
      // Not remembered, so the pair is tested as new again in the next step.
      if (p.distance > kTouchDistance) continue;  // near but not touching yet
      if (p.trigger) {
        emit(out, ContactEvent::TriggerEnter, p);
        emit(out, ContactEvent::TriggerStay, p);
      } else {
        emit(out, ContactEvent::ContactBegin, p);
      }
      next_.push_back(p);
    } else {
      Pair p = seen_[j++];
      // The flag from the first touch is kept, so a pair that began as a trigger also ends as one;
      // forget has to be called when a body's flag changes.
      p.trigger = pairs_[i++].trigger;
      p.missing = 0;
      if (p.trigger) emit(out, ContactEvent::TriggerStay, p);
      next_.push_back(p);
    }
  }
  pairs_.swap(next_);
}

// remove_if keeps the order of the remaining pairs, which the merge in update relies on. If the
// body still touches something, the next update reports it as a new touch.
void ContactTracker::forget(BodyId body) {
  pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [body](const Pair& p) { return p.a == body || p.b == body; }),
               pairs_.end());
}

}  // namespace tr
