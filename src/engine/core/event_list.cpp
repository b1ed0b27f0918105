/*
 * Carries out calls that scene data names by strings. Each name is looked up at the moment of the
 * call, first as an operation on the object itself, then on a behaviour the object carries. A name
 * that leads nowhere is logged and reported as false, which EventList::invoke ignores so that
 * later calls still run.
 */
#include "engine/core/event_list.h"

#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"

namespace engine {

bool invokeOperation(GameObject& target, const std::string& type, const std::string& operation, const Arg& arg) {
  World& world = target.world();
  const TypeInfo* info = world.registry().findCallable(type);
  if (info && info->onObject) {
    const OperationInfo* op = info->operation(operation);
    if (!op) {
      world.log().write("event: " + type + " has no operation \"" + operation + "\"");
      return false;
    }
    op->invokeOnObject(target, arg);
    return true;
  }
  Behaviour* b = target.findBehaviour(type);
  if (!b) {
    world.log().write("event: \"" + target.path() + "\" carries no " + type);
    return false;
  }
  const OperationInfo* op = b->typeInfo() ? b->typeInfo()->operation(operation) : nullptr;
  if (!op) {
    world.log().write("event: " + type + " has no operation \"" + operation + "\"");
    return false;
  }
  world.guard(*b, operation.c_str(), [&] { op->invoke(*b, arg); });
  return true;
}

void EventList::invoke() const {
  // Copy: a call may change the list's owner (a button that destroys its own panel).
  const auto copy = calls;
  for (auto& c : copy) {
    // The target is resolved just before its own call, as an earlier call in the list may have
    // destroyed it.
    if (GameObject* t = c.target.get()) invokeOperation(*t, c.type, c.operation, c.arg);
  }
}

}  // namespace engine
