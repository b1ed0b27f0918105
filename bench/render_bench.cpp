// A level-sized frame: a few thousand lit boxes, a few cameras' worth of sprites and 40 widgets,
// drawn at 1280 x 720 by the render thread (each frame waits for the one before to be swapped, so the GPU,
// here Mesa's llvmpipe, really finishes it).
// Needs a display: DISPLAY=:99 after `Xvfb :99 -screen 0 1280x720x24 &`.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"

using namespace engine;

static void BM_LevelFrame(benchmark::State& state) {
  std::string error;
  auto window = render::Window::open({"bench", 1280, 720, false, false, false}, error);
  if (!window) {
    state.SkipWithError(error.c_str());
    return;
  }
  TypeRegistry registry;
  render::registerRenderTypes(registry);
  ui::registerUiTypes(registry);
  World world(registry);
  world.log().setEcho(false);
  auto& renderer = world.addSystem<render::Renderer>(*window, "");
  auto& uiSys = world.addSystem<ui::UiSystem>();
  uiSys.attachRenderer(renderer);
  GameObject& cam = world.createObject("Camera");
  cam.transform().setLocalPosition({0, 12, -20});
  cam.transform().lookAt({0, 0, 40});
  cam.addBehaviour<render::Camera>().fog = true;
  world.createObject("Sun").addBehaviour<render::DirectionalLight>();
  const int boxes = static_cast<int>(state.range(0));
  const int side = 60;
  for (int i = 0; i < boxes; ++i) {
    GameObject& b = world.createObject("Box");
    b.transform().setLocalPosition({(i % side - side / 2) * 3.0f, 0.5f, (i / side) * 3.0f});
    auto& m = b.addBehaviour<render::MeshRenderer>();
    m.mesh = i % 7 == 0 ? "sphere" : "box";
    m.color = {0.3f + (i % 5) * 0.1f, 0.5f, 0.7f, 1};
  }
  GameObject& canvas = world.createObject("Canvas");
  canvas.addBehaviour<ui::Canvas>();
  canvas.addBehaviour<ui::RectTransform>();
  for (int i = 0; i < 40; ++i) {
    GameObject& w = world.createObject("Widget", &canvas);
    auto& rt = w.addBehaviour<ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = {(i % 8) / 8.0f + 0.06f, (i / 8) / 5.0f + 0.1f, 0};
    rt.size = {80, 40, 0};
    w.addBehaviour<ui::Image>().color = {0.1f, 0.1f, 0.2f, 0.8f};
    if (i % 2) w.addBehaviour<ui::Button>();
    auto& t = w.addBehaviour<ui::Text>();
    t.text = "Label " + std::to_string(i);
    t.color = {1, 1, 1, 1};
  }
  for (auto _ : state) {
    world.step(1.0 / 60.0);
    renderer.present();  // waits until the frame before is drawn and swapped
  }
  renderer.finish();
  state.counters["drawCalls"] = renderer.drawCalls();
}
BENCHMARK(BM_LevelFrame)->Arg(3000)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
