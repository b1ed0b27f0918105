#include "flow/splash.h"

#include "engine/core/world.h"
#include "engine/scene/scene_switcher.h"
#include "flow/flow_services.h"
#include "flow/scene_names.h"

namespace flow {

void splash::start() { startRoutine(wait()); }

engine::Routine splash::wait() {
  // A menu that fails to load is tried again after the same wait: there is nowhere else to go.
  while (true) {
    co_await engine::WaitGameSeconds{kShowSeconds};
    const std::shared_ptr<engine::SceneLoad> load = sceneLoader(world()).loadInBackground(scenes::kMainmenu);
    while (load && !load->done) co_await engine::NextFrame{};
    if (load && (!load->failed || load->superseded)) co_return;
  }
}

}  // namespace flow
