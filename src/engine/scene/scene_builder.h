#pragma once
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/scene/scene_plan.h"

namespace engine {

// Turns a checked plan into detached objects, a slice at a time, on the main thread. Nothing is attached
// to the World until the caller takes the roots.
class SceneBuilder {
 public:
  SceneBuilder(World& world, std::shared_ptr<const ScenePlan> plan);

  // Does up to `budget` objects' worth of work; true once everything is built.
  bool step(std::size_t budget);
  bool finished() const { return settled_ == plan_->nodes.size(); }
  // 0..1 over creating the objects and then filling their settings.
  float progress() const;
  std::vector<std::unique_ptr<GameObject>> takeRoots();

 private:
  void create(std::size_t i);
  void settle(std::size_t i);
  ObjectRef objectRef(const PlannedRef& r) const;
  BehaviourRef behaviourRef(const PlannedRef& r) const;

  World& world_;
  std::shared_ptr<const ScenePlan> plan_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<GameObject*> objects_;
  std::vector<std::vector<Behaviour*>> behaviours_;
  std::size_t created_ = 0;
  std::size_t settled_ = 0;
};

}  // namespace engine
