#include "platform/physics/physics_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/car_preset.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/vehicle_controller.h"
#include "platform/mesh/mesh.h"

namespace tr {
namespace {

// Bullet's car faces its local -Z; game objects face +Z.
const Quat kFlip = glm::angleAxis(glm::pi<float>(), Vec3(0, 1, 0));

bool samePose(Vec3 a, Quat qa, Vec3 b, Quat qb) {
  return glm::length(a - b) < 1e-4f && std::abs(glm::dot(qa, qb)) > 1 - 1e-6f;
}

// The shape of one collider in the frame of `frame` (the object whose pose the body takes).
bool shapeOf(Collider& c, const GameObject& frame, ShapeDesc& out) {
  Transform& t = c.transform();
  Vec3 s = glm::abs(t.lossyScale());
  Vec3 centre = c.center * s;
  if (&c.gameObject() != &frame) {
    Mat4 rel = glm::inverse(frame.transform().worldMatrix()) * t.worldMatrix();
    centre = Vec3(rel * Vec4(c.center, 1));
  }
  if (auto* b = dynamic_cast<BoxCollider*>(&c)) {
    out.kind = ShapeKind::Box;
    out.halfExtents = glm::max(b->size * 0.5f * s, Vec3(0.005f));
  } else if (auto* sp = dynamic_cast<SphereCollider*>(&c)) {
    out.kind = ShapeKind::Sphere;
    out.radius = std::max(0.005f, sp->radius * std::max({s.x, s.y, s.z}));
  } else if (auto* cap = dynamic_cast<CapsuleCollider*>(&c)) {
    out.kind = ShapeKind::Capsule;
    out.radius = std::max(0.005f, cap->radius * std::max(s.x, s.z));
    out.height = std::max(2 * out.radius, cap->height * s.y);
  } else if (auto* m = dynamic_cast<MeshCollider*>(&c)) {
    if (!m->sharedMesh || m->sharedMesh->indices.size() < 3) {
      c.logError("mesh collider without a mesh");
      return false;
    }
    out.kind = ShapeKind::Mesh;
    if (s.x > 0 && s.y > 0 && s.z > 0 && std::isfinite(s.x + s.y + s.z)) {
      // The mesh's own lists, scaled as the shape is built: no copy of a
      // ground's hundred thousand vertices.
      out.meshVerticesView = &m->sharedMesh->vertices;
      out.meshIndicesView = &m->sharedMesh->indices;
      out.scale = s;
    } else {
      // A flattened object: its mesh collapses to the scaled vertices.
      out.meshVertices.reserve(m->sharedMesh->vertices.size());
      for (auto& v : m->sharedMesh->vertices) out.meshVertices.push_back(v * s);
      out.meshIndices = m->sharedMesh->indices;
    }
    out.meshSource = m->sharedMesh;
    out.meshSourceVersion = m->sharedMesh->version;
    out.meshSourceScale = s;
  } else {
    return false;
  }
  out.center = centre;
  c.shapeDirty = false;
  return true;
}

}  // namespace

PhysicsSystem::PhysicsSystem() : world_(std::make_unique<PhysicsWorld>()) { PhysicsBridge::setCurrent(this); }

PhysicsSystem::~PhysicsSystem() {
  if (PhysicsBridge::current() == this) PhysicsBridge::setCurrent(nullptr);
  // Objects that outlive the system stop telling it of their moves.
  for (auto& [object, ids] : followers_)
    if (GameObject* o = ObjectRef(object).get(); o && o->transform().watcher() == this) o->transform().setWatcher(nullptr);
}

void PhysicsSystem::transformChanged(GameObject& object) { moved_.push_back(object.handleId()); }

void PhysicsSystem::addRecord(uint32_t id, const Record& r) {
  bodies_[id] = r;
  if (r.kind == Kind::Dynamic) dynamic_.push_back(id);
  if (GameObject* o = r.object.get()) {
    followers_[r.object.id()].push_back(id);
    o->transform().setWatcher(this);
  }
}

void PhysicsSystem::eraseRecord(uint32_t id) {
  auto it = bodies_.find(id);
  if (it == bodies_.end()) return;
  const Record& r = it->second;
  if (r.kind == Kind::Dynamic) std::erase(dynamic_, id);
  if (auto f = followers_.find(r.object.id()); f != followers_.end()) {
    std::erase(f->second, id);
    if (f->second.empty()) {
      if (GameObject* o = r.object.get(); o && o->transform().watcher() == this) o->transform().setWatcher(nullptr);
      followers_.erase(f);
    }
  }
  bodies_.erase(it);
}

Quat PhysicsSystem::bodyRotation(const Record& r, Quat q) const { return r.vehicle ? q * kFlip : q; }
Quat PhysicsSystem::objectRotation(const Record& r, Quat q) const { return r.vehicle ? q * kFlip : q; }

// A car object's origin is the ground point under its centre of mass, so
// models, spawn points and cameras can be laid out from the road surface.
Vec3 PhysicsSystem::bodyPosition(const Record& r, Vec3 p, Quat objectRot) const {
  return r.vehicle ? p + objectRot * Vec3(0, kCarRideHeight, 0) : p;
}
Vec3 PhysicsSystem::objectPosition(const Record& r, Vec3 p, Quat objectRot) const {
  return r.vehicle ? p - objectRot * Vec3(0, kCarRideHeight, 0) : p;
}

void PhysicsSystem::bodyChanged(RigidBody& rb) {
  if (rb.bodyId && bodies_.count(rb.bodyId) && rb.isActiveAndEnabled()) {
    // The kinematic switch takes effect at once; the body stays as it is.
    if (world_->kinematic(rb.bodyId) != rb.isKinematic) world_->setKinematic(rb.bodyId, rb.isKinematic);
    return;
  }
  dirtyBodies_.push_back(&rb);
}

void PhysicsSystem::teleport(RigidBody& rb) {
  auto it = bodies_.find(rb.bodyId);
  if (it == bodies_.end()) return;
  Transform& t = rb.transform();
  world_->setPose(rb.bodyId, bodyPosition(it->second, t.position(), t.rotation()), bodyRotation(it->second, t.rotation()));
  it->second.lastPos = t.position();
  it->second.lastRot = t.rotation();
}

Vec3 PhysicsSystem::velocity(const RigidBody& rb) const {
  return rb.bodyId ? world_->linearVelocity(rb.bodyId) : rb.cachedVelocity;
}
Vec3 PhysicsSystem::angularVelocity(const RigidBody& rb) const {
  return rb.bodyId ? world_->angularVelocity(rb.bodyId) : rb.cachedAngular;
}
void PhysicsSystem::setVelocity(RigidBody& rb, Vec3 lin, Vec3 ang) {
  if (rb.bodyId) world_->setVelocity(rb.bodyId, lin, ang);
}
void PhysicsSystem::addImpulse(RigidBody& rb, Vec3 i) {
  if (rb.bodyId) world_->applyCentralImpulse(rb.bodyId, i);
}

void PhysicsSystem::colliderChanged(Collider& c) {
  // A collider going away stops its events at once, not at the next step.
  if (!c.isActiveAndEnabled() && c.bodyId && bodies_.count(c.bodyId)) {
    Record& r = bodies_[c.bodyId];
    if (r.kind != Kind::Dynamic) world_->setEnabled(c.bodyId, false);
  }
  queue(c);
}

// Once per sync: a collider switched off and on again before it (a copy
// waking, then a coin group set up) is built once, not once per switch.
void PhysicsSystem::queue(Collider& c) {
  if (c.syncQueued) return;
  c.syncQueued = true;
  dirtyColliders_.push_back(&c);
}

void PhysicsSystem::colliderReshaped(Collider& c) {
  // A static body is built again from the new shape; a dynamic body's
  // colliders are read when the body is built.
  if (auto it = bodies_.find(c.bodyId); it != bodies_.end() && it->second.kind == Kind::Static &&
                                        it->second.collider.get() == &c)
    queue(c);
}

void PhysicsSystem::colliderDestroyed(Collider& c) {
  auto it = c.bodyId ? bodies_.find(c.bodyId) : bodies_.end();
  if (it != bodies_.end() && it->second.kind == Kind::Static) {
    // Parked, not removed: the same scenery built again (a level loaded
    // once more) takes its body back. The collider belonged to no rigid
    // body when its body was built; one added since was marked by its own
    // enabling.
    const uint32_t id = c.bodyId;
    world_->parkBody(id);
    eraseRecord(id);
    return;
  }
  if (it != bodies_.end() && it->second.kind != Kind::Dynamic) removeBody(c.bodyId);
  if (RigidBody* rb = c.attachedRigidBody()) dirtyBodies_.push_back(rb);
}

void PhysicsSystem::vehicleRecover(VehicleController& v) {
  for (auto& car : cars_)
    if (car.controller.get() == &v && car.vehicle) world_->resetUpright(car.vehicle);
}

bool PhysicsSystem::lineCast(Vec3 from, Vec3 to, LineHit* hit) {
  sync();
  auto h = world_->lineCast(from, to, false);
  if (!h) return false;
  if (hit) {
    auto it = bodies_.find(h->body);
    hit->collider = it != bodies_.end() ? it->second.collider : Ref<Collider>();
    hit->object = hit->collider ? hit->collider->gameObject().ref() : ObjectRef();
    hit->point = h->point;
    hit->distance = h->distance;
  }
  return true;
}

void PhysicsSystem::removeBody(uint32_t id) {
  if (!id) return;
  std::erase_if(cars_, [&](const Car& c) {
    if (c.body != id) return false;
    world_->removeVehicle(c.vehicle);
    return true;
  });
  world_->removeBody(id);
  eraseRecord(id);
}

void PhysicsSystem::buildStatic(Collider& c) {
  ShapeDesc s;
  if (!shapeOf(c, c.gameObject(), s)) return;
  BodyDesc d;
  d.shapes.push_back(std::move(s));
  d.trigger = c.isTrigger;
  d.position = c.transform().position();
  d.rotation = c.transform().rotation();
  uint32_t id = world_->addBody(d);
  if (!id) {
    c.logError("the physics world refused this collider");
    return;
  }
  c.bodyId = id;
  addRecord(id, Record{Kind::Static, &c, {}, c.gameObject().ref(), d.position, d.rotation, false});
}

void PhysicsSystem::rebuild(RigidBody& rb) {
  removeBody(rb.bodyId);
  rb.bodyId = 0;
  // triggers riding on this body
  std::vector<uint32_t> riders;
  for (auto& [id, r] : bodies_)
    if (r.kind == Kind::AttachedTrigger && r.body.get() == &rb) riders.push_back(id);
  for (uint32_t id : riders) {
    world_->removeBody(id);
    eraseRecord(id);
  }
  if (!rb.isActiveAndEnabled()) return;
  GameObject& o = rb.gameObject();
  auto* vc = o.getComponent<VehicleController>();
  std::vector<Collider*> solids, triggers;
  for (Collider* c : o.getComponentsInChildren<Collider>(false)) {
    if (!c->isActiveAndEnabled() || c->attachedRigidBody() != &rb) continue;
    (c->isTrigger ? triggers : solids).push_back(c);
  }
  Record rec{Kind::Dynamic, {}, &rb, o.ref(), o.transform().position(), o.transform().rotation(), vc != nullptr};
  BodyDesc d;
  if (vc) {
    d = carChassisBody(bodyPosition(rec, o.transform().position(), o.transform().rotation()),
                       o.transform().rotation() * kFlip);
  } else {
    for (Collider* c : solids) {
      ShapeDesc s;
      if (shapeOf(*c, o, s)) d.shapes.push_back(std::move(s));
    }
    if (d.shapes.empty()) return;
    d.mass = std::max(0.001f, rb.mass);
    d.position = o.transform().position();
    d.rotation = o.transform().rotation();
  }
  // A car's vehicle needs a dynamic chassis; a kinematic car is switched after.
  d.kinematic = rb.isKinematic && !vc;
  uint32_t id = world_->addBody(d);
  if (!id) {
    rb.logError("the physics world refused this body");
    return;
  }
  rb.bodyId = id;
  rec.collider = solids.empty() ? Ref<Collider>() : Ref<Collider>(solids[0]);
  for (Collider* c : solids) c->bodyId = id;
  addRecord(id, rec);
  if (vc) {
    Car car;
    car.controller = vc;
    car.body = id;
    car.vehicle = world_->addVehicle(carVehicle(id));
    car.lastSpeedValue = vc->speed;
    vc->vehicleId = car.vehicle;
    cars_.push_back(std::move(car));
    if (rb.isKinematic) world_->setKinematic(id, true);
  }
  for (Collider* c : triggers) {
    ShapeDesc s;
    if (!shapeOf(*c, c->gameObject(), s)) continue;
    BodyDesc t;
    t.shapes.push_back(std::move(s));
    t.trigger = true;
    t.kinematic = true;
    t.mass = 1;
    t.position = c->transform().position();
    t.rotation = c->transform().rotation();
    uint32_t tid = world_->addBody(t);
    if (!tid) continue;
    c->bodyId = tid;
    addRecord(tid, Record{Kind::AttachedTrigger, c, &rb, c->gameObject().ref(), t.position, t.rotation, false});
  }
}

void PhysicsSystem::sync() {
  std::vector<Ref<Collider>> cols;
  cols.swap(dirtyColliders_);
  for (auto& ref : cols) {
    Collider* c = ref.get();
    if (!c) continue;
    c->syncQueued = false;
    if (RigidBody* rb = c->attachedRigidBody()) {
      // a collider that belonged to a static body before gets its own body removed
      if (c->bodyId && bodies_.count(c->bodyId) && bodies_[c->bodyId].kind == Kind::Static) removeBody(c->bodyId);
      dirtyBodies_.push_back(rb);
      continue;
    }
    if (c->bodyId && bodies_.count(c->bodyId) && bodies_[c->bodyId].kind == Kind::Static) removeBody(c->bodyId);
    c->bodyId = 0;
    if (c->isActiveAndEnabled()) buildStatic(*c);
  }
  // The list keeps its room for the next load's colliders (a level's
  // thousand, queued one by one).
  if (dirtyColliders_.empty()) {
    cols.clear();
    dirtyColliders_.swap(cols);
  }
  std::vector<Ref<RigidBody>> rbs;
  rbs.swap(dirtyBodies_);
  std::sort(rbs.begin(), rbs.end(), [](const Ref<RigidBody>& a, const Ref<RigidBody>& b) {
    return a.id().index < b.id().index || (a.id().index == b.id().index && a.id().gen < b.id().gen);
  });
  rbs.erase(std::unique(rbs.begin(), rbs.end()), rbs.end());
  bool lost = false;
  for (auto& ref : rbs)
    if (RigidBody* rb = ref.get())
      rebuild(*rb);
    else
      lost = true;
  // A rigid body destroyed before this step (a scene unload disables and
  // destroys at once) takes its body and riding triggers with it.
  if (lost) {
    std::vector<uint32_t> gone;
    for (auto& [id, r] : bodies_)
      if (r.kind != Kind::Static && !r.body) gone.push_back(id);
    for (uint32_t id : gone) {
      if (bodies_[id].kind == Kind::Dynamic)
        removeBody(id);
      else {
        world_->removeBody(id);
        eraseRecord(id);
      }
    }
  }
}

// Most bodies stand still: only the objects whose transform chain changed
// since the last push are looked at, in the order they changed.
void PhysicsSystem::pushPoses() {
  movedScratch_.clear();
  movedScratch_.swap(moved_);
  lastPush_ = {};
  for (HandleId object : movedScratch_) {
    GameObject* o = ObjectRef(object).get();
    if (!o) continue;
    o->transform().rearmWatcher();
    auto f = followers_.find(object);
    if (f == followers_.end()) continue;
    ++lastPush_.objects;
    const uint64_t stamp = o->transform().changeStamp();
    for (uint32_t id : f->second) {
      Record& r = bodies_.at(id);
      if (stamp == r.poseStamp) continue;
      r.poseStamp = stamp;
      Vec3 p = o->transform().position();
      Quat q = o->transform().rotation();
      if (samePose(p, q, r.lastPos, r.lastRot)) continue;
      world_->setPose(id, bodyPosition(r, p, q), bodyRotation(r, q));
      ++lastPush_.bodies;
      r.lastPos = p;
      r.lastRot = q;
    }
  }
}

void PhysicsSystem::pullPoses() {
  for (uint32_t id : dynamic_) {
    auto found = bodies_.find(id);
    if (found == bodies_.end()) continue;
    Record& r = found->second;
    if (world_->kinematic(id)) continue;
    GameObject* o = r.object.get();
    if (!o) continue;
    Vec3 p;
    Quat q;
    world_->pose(id, p, q);
    Quat oq = objectRotation(r, q);
    o->transform().setRotation(oq);
    o->transform().setPosition(objectPosition(r, p, oq));
    r.lastPos = o->transform().position();
    r.lastRot = o->transform().rotation();
  }
}

// The car's input source (the player's controls or the autopilot) wrote
// throttle, steer and brake before this step; here they only become forces.
void PhysicsSystem::driveCars(float) {
  for (auto& car : cars_) {
    VehicleController* vc = car.controller.get();
    if (!vc || !vc->isActiveAndEnabled() || !car.vehicle) continue;
    Transform& t = vc->transform();
    float throttle = glm::clamp(vc->throttle, -1.f, 1.f);
    float steer = glm::clamp(vc->steer, -1.f, 1.f);
    // Game steering > 0 turns toward the object's +x; the chassis is flipped.
    float brake = vc->brake ? vc->maxBrakeForce : glm::clamp(vc->coastBrake, 0.f, 1.f) * vc->maxBrakeForce;
    world_->setVehicleControls(car.vehicle, throttle * vc->maxEngineForce, brake,
                               -steer * glm::radians(vc->maxSteerDegrees));
    // Whatever raised the speed value (a boost zone) pushes the car forward by that much.
    float push = vc->speed - car.lastSpeedValue;
    car.lastSpeedValue = vc->speed;
    if (push != 0) world_->applyCentralImpulse(car.body, t.forward() * (push * world_->mass(car.body)));
  }
}

void PhysicsSystem::afterStepCars() {
  for (auto& car : cars_) {
    VehicleController* vc = car.controller.get();
    if (!vc || !car.vehicle) continue;
    vc->currentSpeed_ = world_->vehicleSpeed(car.vehicle);
    // The car's wheels in the controller's order (front-left, front-right,
    // rear-left, rear-right) against the flipped chassis's own order.
    static const int kWheelOf[4] = {1, 0, 3, 2};
    int n = std::min<int>({int(vc->wheels.size()), world_->wheelCount(car.vehicle), 4});
    for (int i = 0; i < n; ++i) {
      GameObject* w = vc->wheels[size_t(i)].get();
      if (!w) continue;
      Vec3 p;
      Quat q;
      world_->wheelPose(car.vehicle, kWheelOf[i], p, q);
      w->transform().setPosition(p);
      w->transform().setRotation(q * kFlip);
    }
  }
}

void PhysicsSystem::dispatch() {
  const auto& events = world_->events();
  for (const ContactEvent& e : events) {
    auto si = bodies_.find(e.self), oi = bodies_.find(e.other);
    if (si == bodies_.end() || oi == bodies_.end()) continue;
    Collider* self = si->second.collider.get();
    Collider* other = oi->second.collider.get();
    if (!self || !other || !self->isActiveAndEnabled() || !other->isActiveAndEnabled()) continue;
    Contact c{other, other->gameObject().ref(), other->gameObject().tag(), e.point};
    GameObject* targets[2] = {&self->gameObject(), nullptr};
    if (RigidBody* rb = self->attachedRigidBody(); rb && &rb->gameObject() != targets[0]) targets[1] = &rb->gameObject();
    // One contact reaches every listening component of the side: a handler
    // that switches the other object off (a finish rule) does not take the
    // contact away from the components after it.
    for (GameObject* target : targets) {
      if (!target || !target->activeInHierarchy()) continue;
      // handlers may add components; walk the ones present now
      std::vector<Ref<Component>> comps;
      for (auto& comp : target->components()) comps.push_back(comp->ref());
      for (auto& ref : comps) {
        Component* comp = ref.get();
        if (!comp || !comp->isActiveAndEnabled()) continue;
        switch (e.kind) {
          case ContactEvent::ContactBegin: comp->onCollisionEnter(c); break;
          case ContactEvent::TriggerEnter: comp->onTriggerEnter(c); break;
          case ContactEvent::TriggerStay: comp->onTriggerStay(c); break;
          case ContactEvent::TriggerExit: comp->onTriggerExit(c); break;
        }
      }
    }
  }
}

void PhysicsSystem::fixedStep(float dt) {
  sync();
  pushPoses();
  sync();  // reshaped colliders found while pushing
  world_->dropParked();  // scenery of an unloaded scene that no new collider took back
  driveCars(dt);
  world_->step(dt);
  pullPoses();
  afterStepCars();
  dispatch();
}

}  // namespace tr
