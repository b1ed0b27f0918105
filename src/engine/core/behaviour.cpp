/*
 * Keeps a behaviour's link to its owner, its enabled flag and its routines. The world does the
 * actual activating and runs the routines; the code here decides when to ask it. Most of that
 * depends on whether the owning object is active in the hierarchy.
 */
#include "engine/core/behaviour.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

Behaviour::Behaviour() : anchor_(std::make_shared<Anchor>()) { anchor_->target = this; }

Behaviour::~Behaviour() { anchor_->target = nullptr; }

void Behaviour::setOwner(GameObject& owner) {
  owner_ = &owner;
  transform_ = &owner.transform();
  world_ = &owner.world();
}

const std::string& Behaviour::typeName() const {
  static const std::string unregistered = "(unregistered behaviour)";
  return type_ ? type_->name : unregistered;
}

void Behaviour::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // On an inactive object only the flag changes; GameObject::refreshActivity reads it when the
  // object becomes active.
  if (!owner_ || !owner_->activeInHierarchy() || destroyPending_) return;
  if (on && !active_) {
    owner_->world().activateBehaviour(*this);
  } else if (!on && active_) {
    owner_->world().deactivateBehaviour(*this);
  }
}

bool Behaviour::isActiveAndEnabled() const { return active_; }

RoutineRef Behaviour::startRoutine(Routine routine) {
  // Like the engines we learn from: an inactive behaviour cannot start a routine.
  if (!owner_ || !owner_->activeInHierarchy() || destroyPending_) return {};
  return world().routines().start(*this, std::move(routine));
}

void Behaviour::stopRoutine(const RoutineRef& ref) {
  if (ref.scheduler) ref.scheduler->cancel(ref.id);
}

void Behaviour::stopAllRoutines() {
  if (owner_) world().routines().cancelAll(*this);
}

}  // namespace engine
