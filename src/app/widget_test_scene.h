#pragma once

namespace engine {
class World;
}

namespace app {

// "WidgetTest": lit boxes and a sphere on a plane, a sprite seen by a HUD camera, and a canvas with a
// panel and its label, a button that counts its clicks into a label, and a slider.
void buildWidgetTestScene(engine::World& world);

}  // namespace app
