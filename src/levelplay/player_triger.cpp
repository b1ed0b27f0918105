#include "levelplay/player_triger.h"

#include "engine/core/world.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_switcher.h"
#include "flow/final_game_over.h"
#include "flow/flow_services.h"
#include "flow/pref_keys.h"
#include "flow/scene_names.h"

namespace levelplay {

void PlayerTriger::onTriggerEnter(const engine::ContactInfo& contact) {
  if (!contact.other || !contact.other->compareTag("gameover")) return;
  engine::Preferences& store = flow::prefs(world());
  store.setInt(flow::keys::kEarning, 0);
  store.setInt(flow::keys::kTime, 0);
  store.setString(flow::keys::kGameOver, flow::keys::kCrash);
  auto* result = flow::FinalGameOver::instance;
  if (!result || !result->crash) {
    // A frozen level with no banner would leave the player nowhere to go: show the result scene instead.
    world().log().write("PlayerTriger: no crash banner in this level; loading the result scene");
    flow::sceneLoader(world()).loadNow(flow::scenes::kGameOver);
    return;
  }
  result->crash->setActive(true);
  world().time().timeScale = 0.0;
}

}  // namespace levelplay
