#pragma once
#include <string>

#include "engine/core/behaviour.h"

namespace levelplay {

// The level's cues, played on the audio source of its own object: the cash sound at each delivery (the
// HUD's booked earning rises) and a beep at each whole second the level clock passes in its last
// stretch, the level manager's `lowTimeSeconds`, when the HUD turns the clock red (it shows 9, 8, ... 0).
class LevelSound : public engine::Behaviour {
 public:
  std::string cashClip = "cash";
  std::string beepClip = "beep";

  void lateUpdate() override;

 private:
  void playOnce(const std::string& clip);

  bool started_ = false;
  int earning_ = 0;
  int second_ = 0;
};

}  // namespace levelplay
