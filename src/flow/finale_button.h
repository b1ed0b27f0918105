#pragma once
#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/slider.h"

namespace flow {

// The result screen's way on after the last level: the next button is hidden there, so completing
// level 20 shows `button` instead, which opens the game-completed screen behind the loading bar.
class FinaleButton : public engine::Behaviour {
 public:
  engine::ObjectRef button;
  engine::ObjectRef loading;
  engine::Handle<engine::ui::Slider> loadingbar;

  void start() override;
  void showGameCompleted();

 private:
  bool loadStarted_ = false;
};

}  // namespace flow
