/*
 * Connects a component to its object, its type's operations and the scheduler. Enabling goes
 * through the object's world, routines and delayed calls go to Scheduler::current(), and named
 * operations are looked up in type_. Logging and the enabled checks cope with an unset object_ or
 * type_, but transform() needs object_ to be set.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/scheduler.h"
#include "platform/core/world.h"

namespace tr {

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

void Component::setEnabled(bool e) {
  // Setting the same value again must not enable or disable the component twice in the world.
  if (enabled_ == e) return;
  enabled_ = e;
  // The flag is kept even when the object is missing or inactive, but the world is not told.
  if (!object_ || !object_->activeInHierarchy()) return;
  if (e)
    object_->world().awakeAndEnable(this);
  else
    object_->world().disableComponent(this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

std::string Component::logContext() const {
  return (type_ ? type_->name : std::string("Component")) + "@" + (object_ ? object_->path() : std::string("?"));
}
void Component::logDebug(std::string_view m) const { Log::debug(logContext(), m); }
void Component::logWarning(std::string_view m) const { Log::warning(logContext(), m); }
void Component::logError(std::string_view m) const { Log::error(logContext(), m); }

RoutineId Component::startRoutine(Routine r) { return Scheduler::current()->start(this, std::move(r)); }

bool Component::startRoutine(std::string_view name) {
  const OpInfo* op = type_ ? type_->op(name) : nullptr;
  // An operation that exists but is not a routine is refused like an unknown name.
  if (!op || !op->isRoutine) {
    logError("no routine named '" + std::string(name) + "'");
    return false;
  }
  startRoutine(op->routine(this));
  return true;
}

void Component::stopRoutine(RoutineId id) { Scheduler::current()->stop(id); }
void Component::stopAllRoutines() { Scheduler::current()->stopAll(this); }

void Component::invoke(std::string_view op, float seconds) { Scheduler::current()->invoke(this, op, seconds); }
void Component::cancelInvoke(std::string_view op) { Scheduler::current()->cancelInvoke(this, op); }
bool Component::isInvoking(std::string_view op) const { return Scheduler::current()->isInvoking(this, op); }

bool Component::callOperation(std::string_view op, const OpArg& arg) {
  std::string why;
  if (!type_ || !type_->call(this, op, arg, &why)) {
    // why stays empty when there is no type to ask, so a general message is logged instead.
    logError(why.empty() ? "cannot call '" + std::string(op) + "'" : why);
    return false;
  }
  return true;
}

}  // namespace tr
