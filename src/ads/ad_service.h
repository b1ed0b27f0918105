#pragma once

namespace engine {
class World;
}
namespace engine::ui {
class UiSystem;
}

namespace ads {

// Adds the ad service that assets/data/ads.json names to the world (the house ads: no other network
// is built in), with the main-thread queue its replies come back through. Faults in the data files go
// to the log; the game goes on with ads that fail to load. `headless`: the player closes ads at once.
void addAdService(engine::World& world, engine::ui::UiSystem* ui, bool headless);

}  // namespace ads
