#include "engine/render/window.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/image_file.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"

using namespace engine;
using namespace engine::render;

namespace {

WindowOptions smallWindow() {
  WindowOptions wo;
  wo.width = 320;
  wo.height = 180;
  return wo;
}

// Draws a red box in front of a sky-coloured camera and reads the frame back through a PNG.
TEST(Window, DrawsLitMeshesUnderCamerasAndSavesTheFrame) {
  std::string error;
  auto window = Window::open(smallWindow(), error);
  ASSERT_TRUE(window) << error;
  TypeRegistry registry;
  registerRenderTypes(registry);
  World world(registry);
  auto& renderer = world.addSystem<Renderer>(*window, "");
  GameObject& cam = world.createObject("Camera");
  Camera& c = cam.addBehaviour<Camera>();
  c.backgroundColor = {0, 0, 1, 1};
  world.createObject("Sun").addBehaviour<DirectionalLight>();
  GameObject& box = world.createObject("Box");
  box.transform().setLocalPosition({0, 0, 3});
  box.addBehaviour<MeshRenderer>().color = {1, 0, 0, 1};
  // A second camera that draws nothing but clears only depth must leave the picture alone.
  Camera& overlay = world.createObject("Overlay").addBehaviour<Camera>();
  overlay.depth = 1;
  overlay.clearFlags = "depth";
  overlay.cullingMask = 0;

  world.step(1.0 / 60.0);
  EXPECT_EQ(renderer.drawCalls(), 1);
  const std::string path = "window_test_frame.png";
  ASSERT_TRUE(window->saveScreenshot(path));
  const ImageData img = loadImage(path, error);
  ASSERT_EQ(img.width, window->size().x) << error;
  auto pixel = [&](int x, int y) {
    const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * img.width + x) * 4];
    return glm::ivec3(p[0], p[1], p[2]);
  };
  EXPECT_EQ(pixel(2, 2), glm::ivec3(0, 0, 255));  // sky
  const glm::ivec3 centre = pixel(img.width / 2, img.height / 2);
  EXPECT_GT(centre.r, 60);  // the box, lit
  EXPECT_EQ(centre.g, 0);
  EXPECT_EQ(centre.b, 0);

  // Back from the background: GL objects are rebuilt and the frame is the same.
  renderer.restoreGl();
  world.step(1.0 / 60.0);
  ASSERT_TRUE(window->saveScreenshot(path));
  EXPECT_EQ(loadImage(path, error).rgba, img.rgba);
  std::remove(path.c_str());
}

// Two live effects in front of the camera: one draw call each, and the sparks show on the sky.
TEST(Window, DrawsEachParticleEffectInOneCall) {
  std::string error;
  auto window = Window::open(smallWindow(), error);
  ASSERT_TRUE(window) << error;
  TypeRegistry registry;
  registerRenderTypes(registry);
  World world(registry);
  auto& renderer = world.addSystem<Renderer>(*window, "");
  world.createObject("Camera").addBehaviour<Camera>().backgroundColor = {0, 0, 0, 1};
  for (float x : {-0.3f, 0.0f}) {
    GameObject& o = world.createObject("Sparks");
    o.setActive(false);
    o.transform().setLocalPosition({x, 0, 4});
    auto& e = o.addBehaviour<ParticleEffect>();
    e.count = 40;
    e.speed = 0.1f;
    e.gravity = 0;
    e.size = e.endSize = 0.5f;
    e.startColor = e.endColor = {1, 1, 0, 1};
    o.setActive(true);
  }
  world.step(1.0 / 60.0);
  EXPECT_EQ(renderer.drawCalls(), 2);
  const std::string path = "window_test_particles.png";
  ASSERT_TRUE(window->saveScreenshot(path));
  const ImageData img = loadImage(path, error);
  ASSERT_EQ(img.width, window->size().x) << error;
  const std::uint8_t* centre = &img.rgba[(static_cast<std::size_t>(img.height / 2) * img.width + img.width / 2) * 4];
  EXPECT_GT(centre[0], 100);
  EXPECT_GT(centre[1], 100);
  EXPECT_LT(centre[2], 40);
  std::remove(path.c_str());
}

}  // namespace
