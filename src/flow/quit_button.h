#pragma once
#include "engine/core/behaviour.h"

namespace flow {

// On the main menu's quit button: the button shows only where quitting means something (not in a
// browser, whose page cannot close its tab). What the button does is scene data (it opens the exit dialog).
class QuitButton : public engine::Behaviour {
 public:
  void onCreated() override;
};

}  // namespace flow
