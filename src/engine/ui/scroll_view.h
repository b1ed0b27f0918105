#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine::ui {

// Dragging inside it moves `content` (a child with a RectTransform) sideways, kept so the content's
// edges do not leave the view; content narrower than the view stays at its left edge.
class ScrollView : public Behaviour {
 public:
  ObjectRef content;
  bool horizontal = true;
  bool vertical = false;
};

}  // namespace engine::ui
