/*
 * Builds a scene in code: a lit stage of meshes, a sprite drawn over it by a second camera, and a
 * canvas whose button counts its clicks into a label. Two helpers create the meshes and the
 * widgets under a given parent and return the new object for further setup. Layers and culling
 * masks decide which camera draws what. The order matters where one part refers to another: the
 * count label must exist before the button's counter takes a handle to it.
 */
#include "app/widget_test_scene.h"

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace app {

namespace {

using namespace engine;

// Leaves the renderer's layer at its default; the returned object lets a caller add a rotation.
GameObject& mesh(World& w, GameObject& parent, const char* name, const char* shape, glm::vec3 pos, glm::vec3 scale,
                 glm::vec4 color) {
  GameObject& o = w.createObject(name, &parent);
  o.transform().setLocalPosition(pos);
  o.transform().setLocalScale(scale);
  auto& m = o.addBehaviour<render::MeshRenderer>();
  m.mesh = shape;
  m.color = color;
  return o;
}

GameObject& widget(World& w, GameObject& parent, const char* name, glm::vec2 amin, glm::vec2 amax, glm::vec2 pivot,
                   glm::vec2 pos, glm::vec2 size) {
  GameObject& o = w.createObject(name, &parent);
  auto& rt = o.addBehaviour<ui::RectTransform>();
  rt.anchorMin = {amin, 0};
  rt.anchorMax = {amax, 0};
  rt.pivot = {pivot, 0};
  rt.position = {pos, 0};
  rt.size = {size, 0};
  return o;
}

// Counts clicks into its label, so a script can read them with `expect text`.
class ClickCounter : public Behaviour {
 public:
  // Must be set before the first click, since count() uses it without a check.
  Handle<ui::Text> label;
  int clicks = 0;
  void count() {
    ++clicks;
    label->text = "Clicks: " + std::to_string(clicks);
  }
};

}  // namespace

void buildWidgetTestScene(World& world) {
  world.setSceneName("WidgetTest");
  GameObject& stage = world.createObject("Stage");
  GameObject& cam = world.createObject("Main Camera", &stage);
  cam.transform().setLocalPosition({0, 4, -9});
  cam.transform().lookAt({0, 0.5f, 2});
  auto& c = cam.addBehaviour<render::Camera>();
  c.fog = true;
  c.fogStart = 10;
  c.fogEnd = 60;
  c.cullingMask = 1;  // layer 0: the world
  GameObject& sun = world.createObject("Sun", &stage);
  sun.transform().setLocalEulerAngles({50, 30, 0});
  sun.addBehaviour<render::DirectionalLight>();
  mesh(world, stage, "Ground", "plane", {0, 0, 5}, {4, 1, 4}, {0.35f, 0.6f, 0.3f, 1});
  mesh(world, stage, "Red Box", "box", {-2.5f, 0.5f, 2}, {1, 1, 1}, {0.85f, 0.2f, 0.15f, 1});
  GameObject& tilted = mesh(world, stage, "Blue Box", "box", {0, 0.75f, 4}, {1.5f, 1.5f, 1.5f}, {0.2f, 0.4f, 0.9f, 1});
  tilted.transform().setLocalEulerAngles({0, 35, 0});
  mesh(world, stage, "Sphere", "sphere", {2.5f, 0.8f, 2}, {1.6f, 1.6f, 1.6f}, {0.95f, 0.85f, 0.2f, 1});
  mesh(world, stage, "Pillar", "cylinder", {-1, 1, 9}, {1, 1, 1}, {0.8f, 0.8f, 0.8f, 1});
  mesh(world, stage, "Capsule", "capsule", {4, 1, 10}, {1, 1, 1}, {0.7f, 0.3f, 0.8f, 1});
  // The row runs from x -8, z 25 to x 9.5, z 53, receding through the fog set above. All eight
  // share one name, so the name alone does not tell them apart.
  for (int i = 0; i < 8; ++i)
    mesh(world, stage, "Far Box", "box", {-8.0f + 2.5f * i, 0.5f, 25.0f + 4.0f * i}, {1, 1, 1}, {0.9f, 0.5f, 0.2f, 1});

  // The HUD camera draws layer 1 over the world without clearing it.
  GameObject& hud = world.createObject("Hud Camera", &stage);
  hud.transform().setLocalPosition({100, 0, -10});
  auto& hc = hud.addBehaviour<render::Camera>();
  hc.depth = 1;
  hc.clearFlags = "depth";
  hc.orthographic = true;
  hc.orthographicSize = 5;
  // The mask is a set of layer bits: 2 is bit 1, so this camera draws layer 1, while the main
  // camera's 1 is bit 0.
  hc.cullingMask = 2;
  GameObject& sprite = world.createObject("Sprite Button", &stage);
  // The 100 matches the HUD camera's own x, which leaves the sprite 6 along x and 3 along y from
  // the centre of its view.
  sprite.transform().setLocalPosition({100 + 6.0f, 3.0f, 0});
  auto& sr = sprite.addBehaviour<render::SpriteRenderer>();
  sr.color = {0.95f, 0.3f, 0.6f, 0.9f};
  sr.size = {2, 2, 0};
  sr.layer = 1;

  // Created without a parent, so the widgets are not under Stage and do not follow its transform
  // or active state.
  GameObject& canvas = world.createObject("Canvas");
  canvas.addBehaviour<ui::Canvas>();
  canvas.addBehaviour<ui::RectTransform>();
  // The offset points inward from the anchored corner: (10, -10) from (0, 1) here, (-20, 20) from
  // (1, 0) for the play button.
  GameObject& panel = widget(world, canvas, "Panel", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {300, 150});
  panel.addBehaviour<ui::Image>().color = {0.1f, 0.1f, 0.15f, 0.8f};
  GameObject& title = widget(world, panel, "Title", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-20, 40});
  auto& titleText = title.addBehaviour<ui::Text>();
  titleText.text = "Curbside";
  titleText.fontSize = 32;
  titleText.color = {1, 0.85f, 0.2f, 1};
  GameObject& count = widget(world, panel, "Count", {0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-20, 40});
  auto& countText = count.addBehaviour<ui::Text>();
  // Has the same form as the text count() writes, so a script can expect "Clicks: 0" before the
  // first click and "Clicks: 1" after it.
  countText.text = "Clicks: 0";
  countText.color = {1, 1, 1, 1};

  GameObject& play = widget(world, canvas, "Play Button", {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {180, 70});
  play.addBehaviour<ui::Image>().color = {0.2f, 0.7f, 0.3f, 1};
  auto& button = play.addBehaviour<ui::Button>();
  auto& counter = play.addBehaviour<ClickCounter>();
  counter.label = countText.handle<ui::Text>();
  // The capture refers to the behaviour itself, not to the local name, so it outlasts this
  // function. It holds as long as the counter lives, and the counter sits on the same object as
  // the button.
  button.clickListeners.push_back([&counter] { counter.count(); });
  // Anchors at opposite corners with zero offset and size make the label cover the whole button.
  GameObject& label = widget(world, play, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto& playText = label.addBehaviour<ui::Text>();
  playText.text = "PLAY";
  playText.fontSize = 30;
  playText.color = {1, 1, 1, 1};

  GameObject& bar = widget(world, canvas, "Volume", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 30}, {300, 30});
  auto& slider = bar.addBehaviour<ui::Slider>();
  // Only the upper limit is set; the lower one keeps the slider's default.
  slider.maxValue = 100;
  slider.value = 60;
}

}  // namespace app
