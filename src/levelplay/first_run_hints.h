#pragma once
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/ui/text.h"

namespace levelplay {

// The first level's three hints for a newcomer: how to steer, how to brake, how to park on a stop's
// pad. Each comes up when it is of use (steering once the level runs, braking once the vehicle goes,
// parking once a waiting stop is near), stays at least `readSeconds`, and goes when the player has done
// it or after `maxSeconds`. Only then is it stored as seen ("HintSteer", "HintBrake", "HintPark" = 1),
// so a hint cut short (the level ends, the game is closed) comes back, and a seen one never does.
class FirstRunHints : public engine::Behaviour {
 public:
  engine::ObjectRef panel;  // shown while a hint is up
  engine::Handle<engine::ui::Text> label;
  std::string steerText;
  std::string brakeText;
  std::string parkText;
  float readSeconds = 2.0f;    // game seconds a hint stays up at least
  float maxSeconds = 10.0f;    // ... and at most, done or not
  float gapSeconds = 1.0f;     // between two hints
  float brakeSpeed = 5.0f;     // m/s: the brake hint waits until the vehicle goes this fast
  float parkDistance = 30.0f;  // m: the park hint waits until a waiting stop's pad is this near
  std::string showing;         // "steer", "brake", "park", or "" between hints (read by scripts)

  void start() override;
  void update() override;

 private:
  enum class Step { Steer, Brake, Park, Done };
  struct Hint {
    const char* key;
    const char* name;
    const std::string* text;
  };
  Hint hintOf(Step s) const;
  bool seen(Step s) const;
  bool ready(Step s) const;
  bool done(Step s) const;
  void skipSeen();
  void show(bool on);

  Step step_ = Step::Steer;
  bool up_ = false;
  bool acted_ = false;  // the player did what the hint says while it was up
  double shownFor_ = 0.0;
  double waited_ = 0.0;
};

}  // namespace levelplay
