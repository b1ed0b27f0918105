#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace levelplay {

// A guidance arrow that points at the active child of the "circle" object (the next checkpoint).
class arrow : public engine::Behaviour {
 public:
  engine::ObjectRef circle;

  void update() override;
};

}  // namespace levelplay
