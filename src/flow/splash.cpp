#include "flow/splash.h"

#include "engine/core/world.h"
#include "engine/scene/scene_switcher.h"
#include "flow/flow_services.h"
#include "flow/scene_names.h"

namespace flow {

void splash::start() { startRoutine(wait()); }

engine::Routine splash::wait() {
  co_await engine::WaitGameSeconds{kShowSeconds};
  sceneLoader(world()).loadInBackground(scenes::kMainmenu);
}

}  // namespace flow
