#pragma once
#include "engine/core/behaviour.h"

namespace ads {

// A hand-operated test screen for the phone's toasts and dialogs: five immediate-mode buttons in two
// columns, sized from the screen every frame so they follow a turn or a resize.
class GuiManager : public engine::Behaviour {
 public:
  void onCreated() override;
  void update() override;
  void onGui() override;

  float buttonWidth() const { return ButtonWidth; }
  float buttonHeight() const { return ButtonHeight; }

 private:
  void measure();

  float ButtonHeight = 0;
  float ButtonWidth = 0;
};

}  // namespace ads
