/*
 * Creates, moves, parks and steps rigid bodies in a Bullet world, keeping a BodyRecord beside each
 * btRigidBody as the source of truth. Setters look the record up by id, change its fields, let
 * applyMode copy them into Bullet, and call refreshInWorld when Bullet's lists or filters must
 * follow. Bodies out of play are either removed from Bullet or hidden in its broadphase, and
 * parked ones wait under a hash for addBody to claim them again. A step clears the events, applies
 * vehicle forces, runs Bullet once and turns its manifolds into events. The Bullet user index
 * carries the body id, which is how ray hits lead back to records.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/log.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/closest_ray.h"
#include "platform/physics/physics_world_impl.h"

namespace tr {

namespace {

constexpr const char* kLog = "PhysicsWorld";

// Collision groups. Masks decide which pairs Bullet even looks at.
constexpr int kDynamicGroup = btBroadphaseProxy::DefaultFilter;
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const glm::quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// Unit rotation, or identity (false) when the quaternion cannot be normalised.
bool normalised(glm::quat& q) {
  float len = glm::length(q);
  // A zero quaternion has length 0 and would divide by zero below. The negated comparison also
  // sends a NaN length into the fallback.
  if (!finite(q) || !(len > 1e-6f)) {
    q = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return false;
  }
  q /= len;
  return true;
}

// Bullet keeps a pair only when each side's mask contains the other's group. A static body's mask
// accepts triggers, but a static trigger's mask leaves out the static group, so that pair is
// refused. No trigger mask holds the trigger group, so two triggers never pair. The trigger test
// comes first: a kinematic trigger is filtered as a trigger.
void filterFor(const BodyRecord& b, int& group, int& mask) {
  bool isStatic = !b.kinematic && !b.dynamic();
  if (b.trigger) {
    group = kTriggerGroup;
    mask = kDynamicGroup | kKinematicGroup | (isStatic ? 0 : kStaticGroup);
  } else if (b.kinematic) {
    group = kKinematicGroup;
    mask = kDynamicGroup | kTriggerGroup;
  } else if (isStatic) {
    group = kStaticGroup;
    mask = kDynamicGroup | kTriggerGroup;
  } else {
    group = kDynamicGroup;
    mask = kDynamicGroup | kStaticGroup | kKinematicGroup | kTriggerGroup;
  }
}

}  // namespace

// ---- Impl -------------------------------------------------------------------

btDefaultCollisionConstructionInfo PhysicsWorld::Impl::poolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

// Bullet fills this list in addRigidBody from the static flag the body has at that moment, so a
// body that switches between static and dynamic has to be removed and added again. Sleeping bodies
// are passed over because their bounds have not changed.
void StepWorld::updateAabbs() {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (btRigidBody* b = m_nonStaticRigidBodies[i]; b->isActive()) updateSingleAabb(b);
}

PhysicsWorld::Impl::Impl() {
  world.setGravity(btVector3(0, btScalar(-9.81), 0));
  // Only awake bodies need fresh AABBs each step; static ones move only by
  // setPose, which updates theirs at once (StepWorld skips them).
  world.setForceUpdateAllAabbs(false);
  // Leaves the search for new pairs to one pass in the step instead of running it at each
  // insertion or move, so adding many bodies in a row stays cheap.
  broadphase.m_deferedcollide = true;
}

// Bodies and vehicles are declared after the world and so are destroyed before it. Anything still
// registered would leave Bullet with dangling pointers when its own destructor walks its objects.
// Vehicles go first because their actions refer to chassis bodies, and inWorld() also covers
// hidden static bodies.
PhysicsWorld::Impl::~Impl() {
  vehicles.forEach([&](VehicleId, VehicleRecord& v) {
    if (v.inWorld) world.removeAction(v.vehicle.get());
    v.inWorld = false;
  });
  bodies.forEach([&](BodyId, BodyRecord& b) {
    if (inWorld(b)) world.removeRigidBody(b.rb.get());
  });
}

std::string PhysicsWorld::Impl::describe(BodyId id, uint64_t user) {
  return "body " + std::to_string(id) + " (user " + std::to_string(user) + ")";
}

// Reads the record only, so callers set its fields first. It does not touch Bullet's body lists or
// filters; that is left to refreshInWorld or addToWorld. It also resets the activation state,
// including the no-sleep state of a vehicle chassis, which is why setters call vehicleEnabled
// afterwards.
void PhysicsWorld::Impl::applyMode(BodyRecord& b) {
  btRigidBody& rb = *b.rb;
  // Read before setMassProps, which flips the static bit itself. The saved copy may therefore hold
  // an outdated static bit, so both branches below set or clear it explicitly when writing the
  // flags back.
  int flags = rb.getCollisionFlags();
  flags = b.kinematic ? (flags | btCollisionObject::CF_KINEMATIC_OBJECT)
                      : (flags & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  flags = b.trigger ? (flags | btCollisionObject::CF_NO_CONTACT_RESPONSE)
                    : (flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
  if (b.dynamic()) {
    btVector3 inertia(0, 0, 0);
    b.shape.root->calculateLocalInertia(b.mass, inertia);
    rb.setMassProps(b.mass, inertia);  // clears CF_STATIC_OBJECT
    rb.setCollisionFlags(flags & ~btCollisionObject::CF_STATIC_OBJECT);
    // Sweep fast small bodies so they do not tunnel through thin geometry.
    btVector3 lo, hi;
    b.shape.root->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 extent = hi - lo;
    // The thinnest side decides. With bounds of 1 x 0.5 x 2 the size is 0.5: moving more than 0.25
    // in one step triggers a sweep with a sphere of radius 0.2. That sphere stays inside the half
    // thickness of 0.25, so a body sliding along the ground does not hit it with its own sweep.
    btScalar size = extent[extent.minAxis()];
    rb.setCcdMotionThreshold(size * btScalar(0.5));
    rb.setCcdSweptSphereRadius(size * btScalar(0.4));
  } else {
    rb.setMassProps(0, btVector3(0, 0, 0));  // sets CF_STATIC_OBJECT
    rb.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
    // Without this a body that was dynamic would keep its last velocity, and linearVelocity()
    // would go on reporting it.
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    // Bullet takes a zero threshold as no sweeping at all.
    rb.setCcdMotionThreshold(0);
  }
  // setMassProps changes only the local inverse inertia; the world-space tensor has to be rebuilt
  // from it and the current rotation. Forces gathered under the old mode are dropped.
  rb.updateInertiaTensor();
  rb.clearForces();
  // Kinematic bodies and triggers must stay awake: Bullet skips pairs where
  // both sides sleep, and a kinematic body only moves when its owner says so.
  if (b.kinematic || b.trigger) {
    rb.forceActivationState(DISABLE_DEACTIVATION);
  } else {
    // The forced variant is needed because setActivationState refuses to leave
    // DISABLE_DEACTIVATION, so a body that stops being kinematic or a trigger could never sleep
    // again.
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0);
  }
}

// applyMode must have run before, since Bullet sorts the body into its lists by the static flag.
// Adding a dynamic body also gives it the world's current gravity, so one enabled late picks up
// earlier setGravity calls.
void PhysicsWorld::Impl::addToWorld(BodyRecord& b) {
  int group, mask;
  filterFor(b, group, mask);
  world.addRigidBody(b.rb.get(), group, mask);
}

void PhysicsWorld::Impl::refreshInWorld(BodyRecord& b) {
  if (b.hidden) takeOut(b);  // its new mode may not be a static one
  // A disabled body is now in none of Bullet's lists; show() will add it later with the filter of
  // whatever mode it has by then.
  if (!b.enabled) return;
  // Must come before the removal, which destroys the manifolds that wakeTouching reads.
  wakeTouching(b.rb.get());
  world.removeRigidBody(b.rb.get());
  addToWorld(b);
}

void PhysicsWorld::Impl::hide(BodyRecord& b) {
  wakeTouching(b.rb.get());
  if (b.dynamic() || b.kinematic) {
    world.removeRigidBody(b.rb.get());
    return;
  }
  // What removing the proxy would do to its pairs, without the tree update.
  btBroadphaseProxy* proxy = b.rb->getBroadphaseHandle();
  btOverlappingPairCache* pairs = world.getBroadphase()->getOverlappingPairCache();
  pairs->cleanProxyFromPairs(proxy, &dispatcher);
  pairs->removeOverlappingPairsContainingProxy(proxy, &dispatcher);
  // Cleared only after the pairs are gone. With group and mask both 0 the two-way filter test
  // fails against every other proxy, while the proxy keeps its place in the tree.
  proxy->m_collisionFilterGroup = 0;
  proxy->m_collisionFilterMask = 0;
  b.hidden = true;
}

void PhysicsWorld::Impl::show(BodyRecord& b) {
  // A body that is still static only needs its filter back, as its proxy never left the tree.
  // Others are added anew, and takeOut does nothing for those that were not hidden.
  if (b.hidden && !b.dynamic() && !b.kinematic) {
    int group, mask;
    filterFor(b, group, mask);
    btBroadphaseProxy* proxy = b.rb->getBroadphaseHandle();
    proxy->m_collisionFilterGroup = group;
    proxy->m_collisionFilterMask = mask;
    b.hidden = false;
    return;
  }
  takeOut(b);
  addToWorld(b);
}

// Acts on hidden bodies only. Enabled ones are removed by their callers, which wake the neighbours
// first.
void PhysicsWorld::Impl::takeOut(BodyRecord& b) {
  if (!b.hidden) return;
  world.removeRigidBody(b.rb.get());
  b.hidden = false;
}

// Only a bucket key: rotation, sizes and surface are left out, and reclaim compares those itself.
// 0.0 and -0.0 are equal and hash alike, so the key never separates origins that compare equal.
size_t PhysicsWorld::Impl::parkHash(ShapeKind kind, const btVector3& o) {
  std::hash<btScalar> h;
  size_t v = size_t(kind);
  for (int i = 0; i < 3; ++i) v = v * 1000003u ^ h(o[i]);
  return v;
}

namespace {

// The signature of a static body of one shape that may be parked and handed
// back; none for others (a mesh without its source cannot be told apart
// without comparing its triangles).
std::optional<StaticSignature> signatureOf(const BodyDesc& d, float friction, float restitution) {
  if (d.shapes.size() != 1 || d.mass != 0.0f || d.kinematic || !d.enabled) return std::nullopt;
  const ShapeDesc& s = d.shapes[0];
  if (s.kind == ShapeKind::Mesh && !s.meshSource) return std::nullopt;
  StaticSignature g;
  g.kind = s.kind;
  g.halfExtents = s.halfExtents;
  g.scale = s.scale;
  g.center = s.center;
  g.radius = s.radius;
  g.height = s.height;
  if (s.kind == ShapeKind::Mesh) {
    g.meshSource = s.meshSource;
    g.meshSourceVersion = s.meshSourceVersion;
    g.meshSourceScale = s.meshSourceScale;
  }
  // These are the cleaned values, not those of the description. A NaN friction arrives as 0.8 and
  // so can match, whereas NaN would never equal itself.
  g.friction = friction;
  g.restitution = restitution;
  g.trigger = d.trigger;
  return g;
}

// Compares floats exactly and looks only at the dimensions the kind uses, so two spheres with
// different halfExtents still match.
bool sameSignature(const StaticSignature& a, const StaticSignature& b) {
  if (a.kind != b.kind || a.trigger != b.trigger || a.friction != b.friction || a.restitution != b.restitution ||
      a.center != b.center || a.scale != b.scale)
    return false;
  switch (a.kind) {
    case ShapeKind::Box: return a.halfExtents == b.halfExtents;
    case ShapeKind::Sphere: return a.radius == b.radius;
    case ShapeKind::Capsule: return a.radius == b.radius && a.height == b.height;
    case ShapeKind::Mesh:
      // Two expired sources would both lock to null and compare equal, so expiry is ruled out
      // first.
      return a.meshSourceVersion == b.meshSourceVersion && a.meshSourceScale == b.meshSourceScale &&
             !a.meshSource.expired() && a.meshSource.lock() == b.meshSource.lock();
  }
  return false;
}

}  // namespace

BodyId PhysicsWorld::Impl::reclaim(const BodyDesc& desc, const btTransform& pose, uint64_t user) {
  // Must stay the same clean-up as in addBody, whose results were stored in the signature;
  // otherwise descriptions with out-of-range values would stop matching.
  const float friction = std::isfinite(desc.friction) ? std::max(0.0f, desc.friction) : 0.8f;
  const float restitution = std::isfinite(desc.restitution) ? std::clamp(desc.restitution, 0.0f, 1.0f) : 0.0f;
  std::optional<StaticSignature> want = signatureOf(desc, friction, restitution);
  if (!want) return 0;
  auto [from, to] = parked.equal_range(parkHash(want->kind, pose.getOrigin()));
  for (auto it = from; it != to; ++it) {
    BodyRecord* old = bodies.get(it->second);
    // The pose must be exactly equal. The same position and rotation pass through the same
    // conversion in addBody, so a repeated description gives the same transform; one that is
    // slightly off builds a new body.
    if (!old || !old->signature || !sameSignature(*old->signature, *want) || !(old->rb->getWorldTransform() == pose))
      continue;
    const BodyId oldId = it->second;
    // The new slot is taken before the parked entry is dropped, so when none is left the body
    // simply stays parked. Both records are looked up afresh below rather than through `old`,
    // which was fetched before the insert.
    BodyId id = bodies.insert(BodyRecord{});
    if (!id) return 0;
    parked.erase(it);
    BodyRecord& b = *bodies.get(id);
    // The btRigidBody is held by pointer and keeps its address through the move, so Bullet's
    // references to it stay valid. The hidden flag moves along, which lets show() just restore the
    // filter.
    b = std::move(*bodies.get(oldId));
    bodies.erase(oldId);
    b.parked = false;
    b.user = user;
    // Rays and events find the record through this index, which still holds the id erased above.
    b.rb->setUserIndex(static_cast<int>(id));
    b.enabled = true;
    show(b);
    return id;
  }
  return 0;
}

// Scans every manifold in the world, so the cost grows with the number of touching pairs, not with
// this body's own. Bullet keeps a manifold while bounds overlap, so near neighbours without a
// contact point may be woken too.
void PhysicsWorld::Impl::wakeTouching(const btCollisionObject* object) {
  const int count = dispatcher.getNumManifolds();
  for (int i = 0; i < count; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    const btCollisionObject* other = nullptr;
    if (m->getBody0() == object) other = m->getBody1();
    if (m->getBody1() == object) other = m->getBody0();
    if (other && !other->isStaticOrKinematicObject()) const_cast<btCollisionObject*>(other)->activate(true);
  }
}

// ---- bodies -----------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl type to destroy it.
PhysicsWorld::~PhysicsWorld() = default;

BodyId PhysicsWorld::addBody(const BodyDesc& desc) {
  Impl& w = *impl_;
  const std::string who = "body (user " + std::to_string(desc.user) + ")";
  if (!finite(desc.position)) {
    Log::error(kLog, who + ": position is not finite; body not created");
    return 0;
  }
  if (!std::isfinite(desc.mass) || desc.mass < 0.0f) {
    Log::error(kLog, who + ": mass " + std::to_string(desc.mass) + " is invalid; body not created");
    return 0;
  }
  glm::quat rotation = desc.rotation;
  if (!normalised(rotation)) Log::warning(kLog, who + ": rotation is not a valid quaternion; using identity");

  // Looked up with the normalised rotation, the same one a new body would be built with.
  if (!w.parked.empty())
    if (BodyId again = w.reclaim(desc, toBt(desc.position, rotation), desc.user)) return again;

  BodyRecord b;
  b.mass = desc.mass;
  b.kinematic = desc.kinematic;
  b.trigger = desc.trigger;
  b.enabled = desc.enabled;
  b.user = desc.user;
  std::vector<std::string> errors;
  const bool wantsDynamics = desc.mass > 0.0f && !desc.kinematic;
  b.shape = buildBodyShape(desc.shapes, wantsDynamics, w.shapes, errors);
  for (const std::string& e : errors) Log::error(kLog, who + ": " + e);
  // Individual broken shapes have been logged and skipped by now; only a description that leaves
  // no shape at all fails.
  if (!b.shape.root) {
    Log::error(kLog, who + (desc.shapes.empty() ? ": no shapes" : ": no usable shape") + "; body not created");
    return 0;
  }

  // Built with mass 0 and no inertia; applyMode sets the real mass properties before the body
  // enters the world.
  btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, b.shape.root);
  info.m_startWorldTransform = toBt(desc.position, rotation);
  // A friction of -1 becomes 0 and NaN becomes 0.8; a restitution of 1.5 becomes 1 and NaN becomes
  // 0.
  info.m_friction = std::isfinite(desc.friction) ? std::max(0.0f, desc.friction) : 0.8f;
  info.m_restitution = std::isfinite(desc.restitution) ? std::clamp(desc.restitution, 0.0f, 1.0f) : 0.0f;
  b.signature = signatureOf(desc, info.m_friction, info.m_restitution);
  b.rb = std::make_unique<btRigidBody>(info);
  w.applyMode(b);

  BodyId id = w.bodies.insert(std::move(b));
  if (id == 0) {
    Log::error(kLog, who + ": out of body slots; body not created");
    return 0;
  }
  BodyRecord& rec = *w.bodies.get(id);
  // The id exists only after the insert, and the index has to be in place before the body can take
  // part in a step or ray cast.
  rec.rb->setUserIndex(static_cast<int>(id));
  if (rec.enabled) w.addToWorld(rec);
  return id;
}

void PhysicsWorld::removeBody(BodyId id) {
  Impl& w = *impl_;
  BodyRecord* b = w.bodies.get(id);
  if (!b) return;
  // Vehicles hold a pointer to the chassis body, so they go before it is freed.
  w.removeVehiclesOf(id);
  if (b->enabled) {
    w.wakeTouching(b->rb.get());
    w.world.removeRigidBody(b->rb.get());
  } else {
    w.takeOut(*b);
  }
  // The entry is found by the hash of the body's own transform, so this has to happen before the
  // record is erased.
  if (b->parked) {
    auto [from, to] = w.parked.equal_range(Impl::parkHash(b->signature->kind, b->rb->getWorldTransform().getOrigin()));
    for (auto it = from; it != to; ++it)
      if (it->second == id) {
        w.parked.erase(it);
        break;
      }
  }
  w.contacts.forget(id);
  w.bodies.erase(id);
}

void PhysicsWorld::parkBody(BodyId id) {
  Impl& w = *impl_;
  BodyRecord* b = w.bodies.get(id);
  if (!b || b->parked) return;
  // The signature dates from creation, while setMass, setKinematic and setTrigger may have changed
  // the body since. One that no longer fits its signature is removed instead.
  if (!b->signature || b->mass != 0.0f || b->kinematic || b->trigger != b->signature->trigger) {
    removeBody(id);
    return;
  }
  if (b->enabled) {
    w.hide(*b);
    b->enabled = false;
  }
  // Happens when a disabled static body changed mode and back: setEnabled(false),
  // setTrigger(true), setTrigger(false) keeps the signature valid, but refreshInWorld has already
  // taken the body out of the tree.
  if (!b->hidden) {  // kept out of the world already
    removeBody(id);
    return;
  }
  w.contacts.forget(id);
  b->parked = true;
  b->user = 0;
  w.parked.emplace(Impl::parkHash(b->signature->kind, b->rb->getWorldTransform().getOrigin()), id);
}

size_t PhysicsWorld::dropParked() {
  Impl& w = *impl_;
  if (w.parked.empty()) return 0;
  // The ids are copied and the map emptied first, because removeBody erases from that map.
  // Clearing each parked flag then lets it skip the search.
  std::vector<BodyId> ids;
  ids.reserve(w.parked.size());
  for (auto& [hash, id] : w.parked) ids.push_back(id);
  w.parked.clear();
  for (BodyId id : ids) {
    if (BodyRecord* b = w.bodies.get(id)) b->parked = false;
    removeBody(id);
  }
  return ids.size();
}

size_t PhysicsWorld::parkedCount() const { return impl_->parked.size(); }

bool PhysicsWorld::alive(BodyId id) const {
  const BodyRecord* b = impl_->bodies.get(id);
  return b && !b->parked;
}

uint64_t PhysicsWorld::user(BodyId id) const {
  const BodyRecord* b = impl_->bodies.get(id);
  return b ? b->user : 0;
}

bool PhysicsWorld::awake(BodyId id) const {
  const BodyRecord* b = impl_->bodies.get(id);
  return b && b->dynamic() && b->enabled && b->rb->isActive();
}

// Parked bodies still occupy a record and are counted here, although alive() denies them.
size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

size_t PhysicsWorld::sharedShapeCount() const { return impl_->shapes.size(); }

void PhysicsWorld::setPose(BodyId id, glm::vec3 position, glm::quat rotation) {
  Impl& w = *impl_;
  BodyRecord* b = w.bodies.get(id);
  if (!b) return;
  if (!finite(position)) {
    Log::error(kLog, Impl::describe(id, b->user) + ": setPose with a non-finite position ignored");
    return;
  }
  if (!normalised(rotation))
    Log::warning(kLog, Impl::describe(id, b->user) + ": setPose rotation is not a valid quaternion; using identity");
  btRigidBody& rb = *b->rb;
  // The manifolds still describe the old place, so whatever rested on the body is woken before it
  // jumps.
  if (b->enabled && !b->dynamic()) w.wakeTouching(&rb);
  btTransform t = toBt(position, rotation);
  rb.setWorldTransform(t);
  // Same interpolation transform: a teleported kinematic body gets no velocity
  // from the jump.
  rb.setInterpolationWorldTransform(t);
  if (b->dynamic()) rb.activate(true);
  // The step does not refresh static bounds, so it is done here. Hidden bodies are included
  // because show() restores only their filter and relies on the tree being right.
  if (Impl::inWorld(*b)) w.world.updateSingleAabb(&rb);
}

void PhysicsWorld::pose(BodyId id, glm::vec3& position, glm::quat& rotation) const {
  const BodyRecord* b = impl_->bodies.get(id);
  if (!b) {
    position = glm::vec3(0.0f);
    rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return;
  }
  const btTransform& t = b->rb->getWorldTransform();
  position = toGlm(t.getOrigin());
  rotation = toGlm(t.getRotation());
}

void PhysicsWorld::setKinematic(BodyId id, bool on) {
  Impl& w = *impl_;
  BodyRecord* b = w.bodies.get(id);
  if (!b || b->kinematic == on) return;
  if (!on && b->mass > 0.0f && b->shape.concave)
    Log::warning(kLog, Impl::describe(id, b->user) + ": a triangle-mesh body cannot be dynamic; it becomes static");
  b->kinematic = on;
  btRigidBody& rb = *b->rb;
  rb.setLinearVelocity(btVector3(0, 0, 0));
  rb.setAngularVelocity(btVector3(0, 0, 0));
  // Bullet derives a kinematic body's velocity from the gap between this transform and the current
  // one, so any leftover gap would read as motion.
  rb.setInterpolationWorldTransform(rb.getWorldTransform());
  rb.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  rb.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  w.applyMode(*b);
  w.refreshInWorld(*b);
  // Comes last: applyMode has reset the activation state, and the vehicle's action must follow
  // whether the chassis is still dynamic.
  w.vehicleEnabled(id, b->enabled);
}

bool PhysicsWorld::kinematic(BodyId id) const {
  const BodyRecord* b = impl_->bodies.get(id);
  return b && b->kinematic;
}

void PhysicsWorld::setEnabled(BodyId id, bool on) {
  Impl& w = *impl_;
  BodyRecord* b = w.bodies.get(id);
  if (!b || b->enabled == on) return;
  b->enabled = on;
  if (on) {
    w.show(*b);
    if (b->dynamic()) b->rb->activate(true);
  } else {
    w.hide(*b);
    w.contacts.forget(id);
  }
  w.vehicleEnabled(id, on);
}

bool PhysicsWorld::enabled(BodyId id) const {
  const BodyRecord* b = impl_->bodies.get(id);
  return b && b->enabled;
}

void PhysicsWorld::setTrigger(BodyId id, bool on) {
  Impl& w = *impl_;
  BodyRecord* b = w.bodies.get(id);
  if (!b || b->trigger == on) return;
  b->trigger = on;
  w.applyMode(*b);
  w.refreshInWorld(*b);
  w.contacts.forget(id);
  w.vehicleEnabled(id, b->enabled);
}

bool PhysicsWorld::trigger(BodyId id) const {
  const BodyRecord* b = impl_->bodies.get(id);
  return b && b->trigger;
}

void PhysicsWorld::setMass(BodyId id, float mass) {
  Impl& w = *impl_;
  BodyRecord* b = w.bodies.get(id);
  if (!b) return;
  if (!std::isfinite(mass) || mass < 0.0f) {
    Log::error(kLog, Impl::describe(id, b->user) + ": setMass(" + std::to_string(mass) + ") ignored");
    return;
  }
  if (mass > 0.0f && b->shape.concave && !b->kinematic)
    Log::warning(kLog, Impl::describe(id, b->user) + ": a triangle-mesh body cannot be dynamic; it stays static");
  bool wasDynamic = b->dynamic();
  b->mass = mass;
  w.applyMode(*b);
  // Going from 5 to 10 kg needs only the new mass properties; crossing between static and dynamic
  // changes Bullet's lists and the filter too.
  if (wasDynamic != b->dynamic()) w.refreshInWorld(*b);
  w.vehicleEnabled(id, b->enabled);
}

float PhysicsWorld::mass(BodyId id) const {
  const BodyRecord* b = impl_->bodies.get(id);
  return b ? b->mass : 0.0f;
}

void PhysicsWorld::setVelocity(BodyId id, glm::vec3 linear, glm::vec3 angular) {
  BodyRecord* b = impl_->bodies.get(id);
  if (!b || !b->dynamic() || !finite(linear) || !finite(angular)) return;
  b->rb->setLinearVelocity(toBt(linear));
  b->rb->setAngularVelocity(toBt(angular));
  b->rb->activate(true);
}

glm::vec3 PhysicsWorld::linearVelocity(BodyId id) const {
  const BodyRecord* b = impl_->bodies.get(id);
  return b ? toGlm(b->rb->getLinearVelocity()) : glm::vec3(0.0f);
}

glm::vec3 PhysicsWorld::angularVelocity(BodyId id) const {
  const BodyRecord* b = impl_->bodies.get(id);
  return b ? toGlm(b->rb->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::applyCentralImpulse(BodyId id, glm::vec3 impulse) {
  BodyRecord* b = impl_->bodies.get(id);
  if (!b || !b->dynamic() || !finite(impulse)) return;
  b->rb->applyCentralImpulse(toBt(impulse));
  b->rb->activate(true);
}

void PhysicsWorld::setGravity(glm::vec3 gravity) {
  if (!finite(gravity)) return;
  impl_->world.setGravity(toBt(gravity));
  // Bullet's own setGravity reaches only the active bodies in its world, so sleeping and disabled
  // ones are updated here, and woken so that they start to fall.
  impl_->bodies.forEach([&](BodyId, BodyRecord& b) {
    if (b.dynamic()) {
      b.rb->setGravity(toBt(gravity));
      b.rb->activate(true);
    }
  });
}

// ---- stepping and queries ---------------------------------------------------

void PhysicsWorld::step(float dt) {
  Impl& w = *impl_;
  // Cleared before dt is checked, so a rejected step leaves no events from the one before.
  w.events.clear();
  if (!std::isfinite(dt) || dt <= 0.0f) {
    Log::warning(kLog, "step(" + std::to_string(dt) + ") ignored: the step must be positive");
    return;
  }
  w.prepareVehicles(dt);
  // maxSubSteps 0: exactly one internal step of dt, no accumulator inside Bullet.
  w.world.stepSimulation(dt, 0, dt);
  w.contacts.update(w.dispatcher, w.events);
  // User values are copied into the events now, so they stay readable after the caller removes the
  // bodies.
  for (ContactEvent& e : w.events) {
    e.selfUser = user(e.self);
    e.otherUser = user(e.other);
  }
}

const std::vector<ContactEvent>& PhysicsWorld::events() const { return impl_->events; }

std::optional<RayHit> PhysicsWorld::lineCast(glm::vec3 from, glm::vec3 to, bool hitTriggers) const {
  if (!finite(from) || !finite(to) || from == to) return std::nullopt;
  btVector3 a = toBt(from), b = toBt(to);
  ClosestRay ray(a, b, hitTriggers, nullptr);
  impl_->world.rayTest(a, b, ray);
  if (!ray.hit()) return std::nullopt;
  BodyId id = static_cast<BodyId>(ray.object()->getUserIndex());
  RayHit hit;
  hit.body = id;
  hit.user = user(id);
  hit.point = toGlm(ray.point());
  // The fraction runs from 0 to 1 along the segment: a hit at 0.25 on a segment of length 10 is at
  // distance 2.5.
  hit.distance = float(ray.fraction()) * glm::length(to - from);
  return hit;
}

}  // namespace tr
