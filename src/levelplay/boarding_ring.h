#pragma once
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/progress_ring.h"
#include "engine/ui/text.h"

namespace levelplay {

// Shows how far a stop has got while the served vehicle stands for it: a ring that fills over the
// vehicle's clip "Passenger Pick" (boarding) or "Passenger Drop" (alighting), with a word saying which.
// The ring's object is shown only while one of the two clips plays.
class BoardingRing : public engine::Behaviour {
 public:
  engine::Handle<engine::ui::ProgressRing> ring;
  engine::Handle<engine::ui::Text> label;
  std::string boardingText = "Boarding";
  std::string alightingText = "Alighting";

  void update() override;
};

}  // namespace levelplay
