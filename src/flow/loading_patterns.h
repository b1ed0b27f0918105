#pragma once
#include <functional>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {
class Behaviour;
class SceneSwitcher;
namespace ui {
class Slider;
}
}  // namespace engine

// The three loading patterns every screen shares. All bars run 0 to 100.
namespace flow {

// The loading-bar load, a timed sequence for `owner` to start (owner.startRoutine(...)): begins a
// background load of `sceneName` with activation allowed, then once per frame, until the load reports
// done, shows its progress × 100 on `bar`. The first check runs in the starting frame, so a load that is
// done at once never moves the bar. The new scene replaces the old one, and the routine ends with it.
// A load that fails (a name the loader does not know, a scene refused by its checks) never leaves the
// screen behind its overlay: the overlay closes, the bar goes back to 0 and `failed` runs (the owner puts
// back what it changed for the load); the loader has logged it and the game has told the player.
// Used by the result screen, the level selection and the level manager.
engine::Routine loadingBarLoad(engine::Behaviour& owner, engine::SceneSwitcher& scenes, std::string sceneName,
                               engine::Handle<engine::ui::Slider> bar, engine::ObjectRef overlay,
                               std::function<void()> failed = {});

// The frame filler: called from the owner's update; while `check` is on the bar creeps up by one per
// frame (the slider keeps it inside its range).
void fillFrame(bool check, const engine::Handle<engine::ui::Slider>& bar);

// Sets the bar's value (kept inside its range).
void setBar(const engine::Handle<engine::ui::Slider>& bar, float value);

// The delayed panel switch. `beginPanelSwitch` is the button's part: the click, the overlay on and the
// filler on. `panelSwitchAfter` is the timed sequence: after `gameSeconds` of game time it runs
// `finish`, the owner's list of panels to swap (each owner's order differs).
void beginPanelSwitch(engine::Behaviour& owner, const std::string& click, const engine::ObjectRef& overlay,
                      bool& check);
// A `finish` that fails (a scene-data fault) still closes `overlay` and turns `check` off, then the fault
// goes to the log as usual.
engine::Routine panelSwitchAfter(double gameSeconds, std::function<void()> finish, engine::ObjectRef overlay,
                                 bool& check);

}  // namespace flow
