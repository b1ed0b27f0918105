#pragma once
#include <string>
#include <variant>
#include <vector>

#include "engine/core/handle.h"

namespace engine {

class GameObject;
class Behaviour;

// The argument of a bound operation: none, int, float, string, bool or a scene object.
using Arg = std::variant<std::monostate, int, float, std::string, bool, ObjectRef>;

// One bound call of scene data: on `target`, the behaviour of type `type`, operation `operation`.
// The type "GameObject" (TypeRegistry::findCallable) offers "SetActive" (bool) on the target object itself.
struct EventCall {
  ObjectRef target;
  std::string type;
  std::string operation;
  Arg arg;
};

// What a button click, a clip event or an event relay runs; a failing call is logged and the rest run.
struct EventList {
  std::vector<EventCall> calls;
  void invoke() const;
  bool empty() const { return calls.empty(); }
};

// Invokes one bound operation by names; false (and a log line) when the target cannot take it.
bool invokeOperation(GameObject& target, const std::string& type, const std::string& operation, const Arg& arg);

}  // namespace engine
