#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace flow {

// Drags the row of level buttons sideways with the finger. The row's transform moves along its own x
// axis by the finger's x movement × 0.01 units per pixel. A row laid out as widgets moves its
// RectTransform too, by the same movement in reference pixels, so it stays under the finger; a mouse
// held down drags like a finger on the desktop.
class LevelSelectionScroll : public engine::Behaviour {
 public:
  static constexpr float kUnitsPerPixel = 0.01f;

  engine::ObjectRef levels;

  void update() override;
};

}  // namespace flow
