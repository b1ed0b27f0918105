/*
 * Implements the overlay-and-bar sequences as coroutines plus small helpers called directly. The
 * coroutines take their handles, strings and callbacks by value because they outlive the call that
 * made them, but check stays a reference into the owner, which must exist until the routine ends.
 */
#include "flow/loading_patterns.h"

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_switcher.h"
#include "engine/ui/slider.h"
#include "flow/flow_services.h"

namespace flow {

engine::Routine loadingBarLoad(engine::Behaviour& /*owner*/, engine::SceneSwitcher& scenes, std::string sceneName,
                               engine::Handle<engine::ui::Slider> bar, engine::ObjectRef overlay,
                               std::function<void()> failed) {
  const std::shared_ptr<engine::SceneLoad> load = scenes.loadInBackground(sceneName);
  if (load) {
    load->allowActivation = true;
    while (!load->done) {
      setBar(bar, load->progress * 100.0f);
      co_await engine::NextFrame{};
    }
    // A superseded load leaves the overlay and bar alone, as another load has taken its place. No
    // load object at all is handled as a failure below.
    if (!load->failed || load->superseded) co_return;
  }
  if (overlay) overlay->setActive(false);
  if (bar) setBar(bar, 0.0f);
  if (failed) failed();
}

void fillFrame(bool check, const engine::Handle<engine::ui::Slider>& bar) {
  if (check) bar->setValue(bar->value + 1.0f);
}

void setBar(const engine::Handle<engine::ui::Slider>& bar, float value) { bar->setValue(value); }

void beginPanelSwitch(engine::Behaviour& owner, const std::string& click, const engine::ObjectRef& overlay,
                      bool& check) {
  playOneShot(owner, click);
  setActive(overlay, true);
  check = true;
}

engine::Routine panelSwitchAfter(double gameSeconds, std::function<void()> finish, engine::ObjectRef overlay,
                                 bool& check) {
  co_await engine::WaitGameSeconds{gameSeconds};
  try {
    // On success nothing here closes the overlay or clears check, so finish has to do both.
    finish();
  } catch (...) {
    if (overlay) overlay->setActive(false);
    check = false;
    throw;
  }
}

}  // namespace flow
