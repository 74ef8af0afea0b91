// The component base class and the moments at which the engine calls it.
//
// Order of the moments, per component:
//   awake        once, when the component first exists on an object that is
//                active in the hierarchy. For scene content: after every
//                object of the scene file was built and all references were
//                resolved, before any component of the scene runs start. For
//                a component added at run time: at once (if active).
//   onEnable     right after awake, and whenever the component or its object
//                becomes active and enabled again.
//   start        once, at the start of the next frame in which the component
//                is active and enabled, before its first fixedUpdate/update.
//   fixedUpdate  once per fixed physics step (0.02 s of game time), before the
//                physics world steps; contact and trigger callbacks for that
//                step follow the step.
//   update       once per frame.
//   (timed routines resume and delayed calls run after every update)
//   lateUpdate   once per frame, after all updates, routines and delayed calls.
//   onPostRender after the camera on the same object rendered (window runs).
//   onDisable    when the component or its object stops being active+enabled,
//                and before onDestroy.
//   onDestroy    when the object or component is destroyed (end of frame).
//
//   onCollisionEnter / onTriggerEnter / onTriggerStay / onTriggerExit
//                after the physics step that found them, inside the fixed
//                step, before the next fixedUpdate.
//
// Threads: every moment runs on the main thread, inside Engine::frame (or,
// for awake/onEnable/onDisable/onDestroy, inside a scene load or the
// engine's teardown). A backend thread (audio) never calls a component.
//
// Handlers may destroy or deactivate objects; destruction always waits for
// the end of the frame, so objects seen during a frame stay valid in it. A
// handler may ask for a scene load (SceneManager::loadScene: it happens at
// the end of the frame), but must not load one at once (loadNow), destroy
// the world or the engine, or free an object (World::destroyNow). onDestroy
// during a scene unload or teardown must not create objects. Services are
// reached through the engine layer's headers (Engine::current(),
// Time::current(), Input::..., Prefs::...); each belongs to the running
// engine, so a component keeps no pointer to one across engines.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

namespace tr {

class GameObject;
class Transform;
class TypeInfo;
class Collider;
struct OpArg;

// What a contact or trigger callback is told about the other side.
struct Contact {
  Ref<Collider> otherCollider;
  ObjectRef otherObject;  // the object carrying the other collider
  std::string otherTag;
  Vec3 point{0};
};

class Component {
 public:
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *object_; }
  Transform& transform() const;
  const TypeInfo& type() const { return *type_; }
  Ref<Component> ref() const { return Ref<Component>::fromId(id_); }
  HandleId handleId() const { return id_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool e);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  // Context for log lines: "Type@object/path".
  std::string logContext() const;
  void logDebug(std::string_view m) const;
  void logWarning(std::string_view m) const;
  void logError(std::string_view m) const;

  // Timed routines owned by this component. A routine starts at once and
  // runs to its first wait.
  RoutineId startRoutine(Routine r);
  // Starts a routine operation declared by name; false (and an error in the
  // log) when the type declares none of that name.
  bool startRoutine(std::string_view name);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

  // Delayed call of a declared no-argument operation after `seconds` of game
  // time. Several pending calls of one name each run.
  void invoke(std::string_view op, float seconds);
  void cancelInvoke(std::string_view op = {});
  bool isInvoking(std::string_view op) const;

  // Calls a declared operation by name; false when there is none or the
  // argument does not fit.
  bool callOperation(std::string_view op, const OpArg& arg);

  // -- moments (see the order above) --
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void fixedUpdate() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onPostRender() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onCollisionEnter(const Contact&) {}
  virtual void onTriggerEnter(const Contact&) {}
  virtual void onTriggerStay(const Contact&) {}
  virtual void onTriggerExit(const Contact&) {}

 protected:
  Component() = default;

 private:
  friend class GameObject;
  friend class World;
  friend class TypeInfo;
  GameObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  HandleId id_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran without a matching onDisable
  bool destroyed_ = false;
};

}  // namespace tr
