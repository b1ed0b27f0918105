/*
 * Builds the plan's objects in two passes, spread over calls to step(). The first creates each
 * object with its behaviours and hangs it under its parent; the second fills in settings, which
 * may refer to objects later in the plan and so must wait until all exist. The tree under roots_
 * owns the objects, while objects_ and behaviours_ hold raw pointers indexed like the plan's nodes
 * and components.
 */
#include "engine/scene/scene_builder.h"

#include "engine/core/math.h"

namespace engine {

SceneBuilder::SceneBuilder(World& world, std::shared_ptr<const ScenePlan> plan)
    : world_(world), plan_(std::move(plan)) {
  objects_.reserve(plan_->nodes.size());
  behaviours_.reserve(plan_->nodes.size());
}

// Creating and settling each cost one unit, so 3 nodes take 6: a budget of 4 creates all three and
// settles the first, and progress() gives 4/6.
bool SceneBuilder::step(std::size_t budget) {
  const std::size_t total = plan_->nodes.size();
  for (std::size_t done = 0; done < budget && !finished(); ++done) {
    if (created_ < total) {
      create(created_++);
    } else {
      settle(settled_++);
    }
  }
  return finished();
}

float SceneBuilder::progress() const {
  const std::size_t total = plan_->nodes.size();
  // An empty plan is finished from the start; this also avoids dividing by zero.
  if (total == 0) return 1.0f;
  return static_cast<float>(created_ + settled_) / static_cast<float>(2 * total);
}

void SceneBuilder::create(std::size_t i) {
  const PlannedNode& n = plan_->nodes[i];
  auto obj = world_.createDetached(n.name);
  obj->setTag(n.tag);
  obj->setActive(n.active);
  obj->transform().setLocalPosition(n.position);
  obj->transform().setLocalRotation(math::fromEuler(n.rotation));
  obj->transform().setLocalScale(n.scale);
  std::vector<Behaviour*> made;
  made.reserve(n.components.size());
  for (auto& c : n.components) made.push_back(&obj->addBehaviour(*c.type));
  // The raw pointer is taken before obj is moved away below, and stays valid because the move
  // changes the owner, not the object.
  objects_.push_back(obj.get());
  behaviours_.push_back(std::move(made));
  if (n.parent >= 0) {
    // Needs the parent earlier in the plan than its children, which the depth-first order from
    // finish() provides.
    objects_[n.parent]->adoptChild(std::move(obj));
  } else {
    roots_.push_back(std::move(obj));
  }
}

ObjectRef SceneBuilder::objectRef(const PlannedRef& r) const {
  return r.node >= 0 ? objects_[r.node]->handle() : ObjectRef();
}

BehaviourRef SceneBuilder::behaviourRef(const PlannedRef& r) const {
  // A negative index means no target and gives an empty reference.
  if (r.node < 0 || r.component < 0) return BehaviourRef();
  return behaviours_[r.node][r.component]->handle();
}

void SceneBuilder::settle(std::size_t i) {
  const PlannedNode& n = plan_->nodes[i];
  for (std::size_t c = 0; c < n.components.size(); ++c) {
    Behaviour& b = *behaviours_[i][c];
    for (auto& s : n.components[c].settings) {
      FieldValue v;
      switch (s.field->kind) {
        case FieldKind::Object:
          v = objectRef(s.refs.front());
          break;
        case FieldKind::Component:
          v = behaviourRef(s.refs.front());
          break;
        case FieldKind::ObjectList: {
          std::vector<ObjectRef> list;
          for (auto& r : s.refs) list.push_back(objectRef(r));
          v = std::move(list);
          break;
        }
        case FieldKind::ComponentList: {
          std::vector<BehaviourRef> list;
          for (auto& r : s.refs) list.push_back(behaviourRef(r));
          v = std::move(list);
          break;
        }
        case FieldKind::Events: {
          EventList events;
          for (auto& call : s.calls) {
            EventCall ec{objectRef(call.target), call.type, call.operation, call.arg};
            // An object argument has a handle only now, so it replaces the argument stored in the
            // plan.
            if (call.hasObjectArg) ec.arg = objectRef(call.objectArg);
            events.calls.push_back(std::move(ec));
          }
          v = std::move(events);
          break;
        }
        default:
          v = s.value;
          break;
      }
      s.field->set(b, std::move(v));
    }
  }
}

// Gives up ownership of the tree. settle() still works through raw pointers into it, so call this
// once step() has returned true.
std::vector<std::unique_ptr<GameObject>> SceneBuilder::takeRoots() { return std::move(roots_); }

}  // namespace engine
