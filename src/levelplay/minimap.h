#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/rect_transform.h"

namespace levelplay {

class GoalArrow;

// A map in a corner of the HUD: the camera it sits on looks straight down on the player's vehicle and
// draws into the screen rectangle of `frame` (a widget anchored where the designer put it), turned so
// the vehicle's heading is up (or north up). The goal the arrow shows is a dot in its colour, held at
// the map's edge while it lies beyond; `northMarker` sits at the edge toward north.
class Minimap : public engine::Behaviour {
 public:
  engine::Handle<GoalArrow> arrow;  // where the goal and the vehicle come from
  engine::Handle<engine::ui::RectTransform> frame;
  engine::Handle<engine::ui::RectTransform> goalMarker;   // centred in `frame`; its Image is tinted
  engine::Handle<engine::ui::RectTransform> northMarker;  // optional
  bool headingUp = true;
  float range = 45.0f;         // m from the vehicle to the map's top and bottom edges
  float height = 120.0f;       // m above the vehicle
  float markerMargin = 10.0f;  // reference pixels the markers keep from the frame's edge

  void lateUpdate() override;

 private:
  void show(bool on);
  // Where a ground offset from the vehicle lies on the map, in reference pixels from its centre,
  // held inside the frame's edge.
  glm::vec2 onMap(const glm::vec3& offset) const;

  bool shown_ = true;
};

}  // namespace levelplay
