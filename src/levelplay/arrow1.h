#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace levelplay {

// A guidance arrow that points at the level's "EndPoint".
class arrow1 : public engine::Behaviour {
 public:
  engine::ObjectRef finishpoint;

  void update() override;
};

}  // namespace levelplay
