#pragma once
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace engine::ui {
class Slider;
}

namespace flow {

// The menu scene's first panel: one tap, 3 seconds behind the loading overlay, then the main menu.
class TabToPlay : public engine::Behaviour {
 public:
  static constexpr double kMenuActiveSeconds = 3.0;

  engine::ObjectRef TabPlayBtn;
  engine::ObjectRef TabBtnPanel;
  engine::ObjectRef TabBtnScript;
  engine::ObjectRef MainMenuPanel;
  engine::ObjectRef MainMenuScript;
  engine::ObjectRef Loading;
  engine::Handle<engine::ui::Slider> loadingbar;
  bool check = false;
  std::string click;

  void update() override;
  void TabPlay();
  // Leaves the bar where the filler took it.
  engine::Routine MenuActive();
};

}  // namespace flow
