#include "engine/render/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/directional_light.h"
#include "engine/render/ground_decal.h"
#include "engine/render/image_file.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/render_types.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_types.h"
#include "support/test_world.h"

using namespace engine;
using namespace engine::render;

namespace {

WindowOptions smallWindow() {
  WindowOptions wo;
  wo.width = 320;
  wo.height = 180;
  return wo;
}

// A small window and a world that draws into it.
class WindowDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = Window::open(smallWindow(), error_);
    ASSERT_TRUE(window_) << error_;
    renderer_ = &world_->addSystem<Renderer>(*window_, "");
  }
  std::string error_;
  std::unique_ptr<Window> window_;
  testsupport::TestWorld world_{registerRenderTypes};  // goes before the window
  Renderer* renderer_ = nullptr;
};

// Draws a red box in front of a sky-coloured camera and reads the frame back through a PNG.
TEST_F(WindowDrawing, DrawsLitMeshesUnderCamerasAndSavesTheFrame) {
  std::string error;
  Window* window = window_.get();
  World& world = *world_;
  Renderer& renderer = *renderer_;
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
  ASSERT_TRUE(renderer.presentAndSave(path));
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
  ASSERT_TRUE(renderer.presentAndSave(path));
  EXPECT_EQ(loadImage(path, error).rgba, img.rgba);
  std::remove(path.c_str());
}

// Two live effects in front of the camera: one draw call each, and the sparks show on the sky.
TEST_F(WindowDrawing, DrawsEachParticleEffectInOneCall) {
  std::string error;
  Window* window = window_.get();
  World& world = *world_;
  Renderer& renderer = *renderer_;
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
  ASSERT_TRUE(renderer.presentAndSave(path));
  const ImageData img = loadImage(path, error);
  ASSERT_EQ(img.width, window->size().x) << error;
  const std::uint8_t* centre = &img.rgba[(static_cast<std::size_t>(img.height / 2) * img.width + img.width / 2) * 4];
  EXPECT_GT(centre[0], 100);
  EXPECT_GT(centre[1], 100);
  EXPECT_LT(centre[2], 40);
  std::remove(path.c_str());
}

// Only what a camera can see is drawn; renderers that are disabled or gone leave the renderer's list.
TEST_F(WindowDrawing, DrawsOnlyMeshesInsideTheCameraView) {
  World& world = *world_;
  Renderer& renderer = *renderer_;
  world.createObject("Camera").addBehaviour<Camera>();
  struct Case {
    glm::vec3 position;
    glm::vec3 scale;
    bool seen;
  };
  const Case cases[] = {
      {{0, 0, 3}, {1, 1, 1}, true},      // straight ahead
      {{0, 0, -3}, {1, 1, 1}, false},    // behind
      {{60, 0, 3}, {1, 1, 1}, false},    // far off to the side
      {{0, 0, 1e5f}, {1, 1, 1}, false},  // past the far plane
      {{40, 0, 3}, {100, 1, 1}, true},   // centre outside, but it reaches into the view
      {{0, 0, -0.2f}, {1, 1, 1}, true},  // around the camera itself
  };
  std::vector<GameObject*> seen;
  for (const Case& c : cases) {
    GameObject& o = world.createObject("Box");
    o.transform().setLocalPosition(c.position);
    o.transform().setLocalScale(c.scale);
    o.addBehaviour<MeshRenderer>();
    if (c.seen) seen.push_back(&o);
  }
  world.step(1.0 / 60.0);
  EXPECT_EQ(renderer.drawCalls(), 1);  // equal boxes: one instanced call
  EXPECT_EQ(renderer.instances(), static_cast<int>(seen.size()));
  EXPECT_EQ(renderer.triangles(), seen.size() * 12);  // a box is twelve triangles

  seen[0]->setActive(false);
  world.destroy(*seen[1]);
  world.step(1.0 / 60.0);
  world.step(1.0 / 60.0);
  EXPECT_EQ(renderer.instances(), static_cast<int>(seen.size()) - 2);
  seen[0]->setActive(true);
  world.step(1.0 / 60.0);
  EXPECT_EQ(renderer.instances(), static_cast<int>(seen.size()) - 1);
  // A moved renderer is culled where it is now, not where it was cached.
  seen[0]->transform().setLocalPosition({0, 0, -3});
  world.step(1.0 / 60.0);
  EXPECT_EQ(renderer.instances(), static_cast<int>(seen.size()) - 2);
}

// Meshes wholly behind solid boxes are left out, and the frame is the same pixel for pixel as when they
// are drawn; what shows through a gap or over the top still draws.
TEST_F(WindowDrawing, LeavesOutMeshesHiddenBehindBoxesWithoutChangingThePicture) {
  std::string error;
  World& world = *world_;
  Renderer& renderer = *renderer_;
  world.createObject("Camera").addBehaviour<Camera>().backgroundColor = {0, 0, 1, 1};
  world.createObject("Sun").addBehaviour<DirectionalLight>();
  auto add = [&](glm::vec3 position, glm::vec3 scale, const char* mesh, glm::vec4 color) {
    GameObject& o = world.createObject("Shape");
    o.transform().setLocalPosition(position);
    o.transform().setLocalScale(scale);
    auto& m = o.addBehaviour<MeshRenderer>();
    m.mesh = mesh;
    m.color = color;
  };
  // Two walls with a gap between them, 10 m ahead.
  add({-3.5f, 0, 10}, {6, 6, 1}, "box", {0.6f, 0.6f, 0.6f, 1});
  add({3.5f, 0, 10}, {6, 6, 1}, "box", {0.5f, 0.5f, 0.5f, 1});
  add({-3.5f, 0, 20}, {2, 2, 2}, "box", {1, 0, 0, 1});    // behind the left wall
  add({3.5f, 0, 20}, {2, 2, 2}, "sphere", {0, 1, 0, 1});  // behind the right wall
  add({0, 0, 20}, {2, 2, 2}, "box", {1, 1, 0, 1});        // seen through the gap
  add({-4, 6, 30}, {2, 6, 2}, "cylinder", {1, 0, 1, 1});  // over the top of the left wall
  const std::string path = "window_test_occlusion.png";
  auto frame = [&](bool culling) {
    renderer.setOcclusionCulling(culling);
    world.step(1.0 / 60.0);
    EXPECT_TRUE(renderer.presentAndSave(path));
    return loadImage(path, error);
  };
  const ImageData all = frame(false);
  EXPECT_EQ(renderer.instances(), 6);
  const ImageData culled = frame(true);
  EXPECT_EQ(renderer.instances(), 4);
  EXPECT_EQ(renderer.hiddenMeshes(), 2);
  ASSERT_FALSE(all.empty()) << error;
  EXPECT_EQ(culled.rgba, all.rgba);
  std::remove(path.c_str());
}

// Meshes sharing a mesh and texture draw in one call, each in its own colour and place; another mesh
// is another call.
TEST_F(WindowDrawing, DrawsEqualMeshesInOneInstancedCall) {
  std::string error;
  World& world = *world_;
  world.createObject("Camera").addBehaviour<Camera>().backgroundColor = {0, 0, 0, 1};
  world.createObject("Sun").addBehaviour<DirectionalLight>();
  struct Case {
    float x;
    const char* mesh;
    glm::vec4 color;
  };
  const Case cases[] = {{-1.2f, "box", {1, 0, 0, 1}}, {1.2f, "box", {0, 1, 0, 1}}, {0, "sphere", {0, 0, 1, 1}}};
  for (const Case& c : cases) {
    GameObject& o = world.createObject("Shape");
    o.transform().setLocalPosition({c.x, 0, 4});
    auto& m = o.addBehaviour<MeshRenderer>();
    m.mesh = c.mesh;
    m.color = c.color;
  }
  world.step(1.0 / 60.0);
  EXPECT_EQ(renderer_->drawCalls(), 2);
  EXPECT_EQ(renderer_->instances(), 3);
  EXPECT_EQ(renderer_->drawBound(), 3);  // two meshes, one material: the calls are within it
  const std::string path = "window_test_instances.png";
  ASSERT_TRUE(renderer_->presentAndSave(path));
  const ImageData img = loadImage(path, error);
  ASSERT_EQ(img.width, window_->size().x) << error;
  auto dominant = [&](float sx) {  // which channel is brightest at a point across the middle row
    const int x = static_cast<int>(sx * static_cast<float>(img.width));
    const std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(img.height / 2) * img.width + x) * 4];
    return static_cast<int>(std::max_element(p, p + 3) - p);
  };
  EXPECT_EQ(dominant(0.5f), 2);   // the sphere in the middle, blue
  EXPECT_EQ(dominant(0.32f), 0);  // red box on the left
  EXPECT_EQ(dominant(0.68f), 1);  // green box on the right
  std::remove(path.c_str());
}

// The sky shades from the horizon colour to the zenith colour behind the world; a shadow decal darkens the
// ground under it and a glow brightens it, without a shader error in the log.
TEST_F(WindowDrawing, DrawsTheSkyGradientAndGroundDecals) {
  std::string error;
  World& world = *world_;
  world_.clearLog();
  const std::vector<std::string>& problems = world_.logLines();
  GameObject& cam = world.createObject("Camera");
  cam.transform().setLocalPosition({0, 2, 0});
  Camera& c = cam.addBehaviour<Camera>();
  c.backgroundColor = {0, 0, 1, 1};
  c.horizonColor = {1, 0, 0, 1};
  world.createObject("Sun").addBehaviour<DirectionalLight>();
  GameObject& ground = world.createObject("Ground");
  ground.transform().setLocalPosition({0, -0.5f, 10});
  ground.transform().setLocalScale({40, 1, 20});
  ground.addBehaviour<MeshRenderer>().color = {0.5f, 0.5f, 0.5f, 1};
  auto decal = [&](float x, glm::vec4 color, bool additive) {
    GameObject& o = world.createObject("Decal");
    o.transform().setLocalPosition({x, 0, 6});
    auto& d = o.addBehaviour<GroundDecal>();
    d.size = {2, 0, 2};
    d.color = color;
    d.additive = additive;
    d.softness = 0.2f;
  };
  decal(-2, {0, 0, 0, 0.8f}, false);
  decal(2, {0, 1, 0, 0.8f}, true);
  world.step(1.0 / 60.0);

  const std::string path = "window_test_sky.png";
  ASSERT_TRUE(renderer_->presentAndSave(path));
  const ImageData img = loadImage(path, error);
  ASSERT_EQ(img.width, window_->size().x) << error;
  auto pixelAt = [&](const glm::vec3& world) {
    const glm::vec3 p = c.worldToScreenPoint(world, glm::vec2(img.width, img.height));
    EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x < img.width && p.y < img.height);
    if (!(p.x >= 0 && p.y >= 0 && p.x < img.width && p.y < img.height)) return glm::ivec3(-1);
    const std::uint8_t* px = &img.rgba[(static_cast<std::size_t>(p.y) * img.width + static_cast<std::size_t>(p.x)) * 4];
    return glm::ivec3(px[0], px[1], px[2]);
  };
  const glm::ivec3 top = pixelAt({0, 7, 12}), horizon = pixelAt({0, 2.5f, 400});
  EXPECT_GT(top.b, top.r);
  EXPECT_GT(horizon.r, horizon.b);
  const glm::ivec3 plain = pixelAt({0, 0, 6}), shadow = pixelAt({-2, 0, 6}), glow = pixelAt({2, 0, 6});
  EXPECT_LT(shadow.g, plain.g / 2);
  EXPECT_GT(glow.g, plain.g + 60);
  EXPECT_EQ(glow.r, plain.r);
  EXPECT_TRUE(problems.empty()) << problems.front();
  std::remove(path.c_str());
}

// A frame with a bit of everything: lit meshes under a sky, a shadow decal, sparks, a sprite and widgets.
void buildMixedScene(World& world) {
  GameObject& cam = world.createObject("Camera");
  cam.transform().setLocalPosition({0, 2, 0});
  Camera& c = cam.addBehaviour<Camera>();
  c.horizonColor = {1, 0.6f, 0.3f, 1};
  c.sunSize = 3;
  c.sunGlow = 0.5f;
  world.createObject("Sun").addBehaviour<DirectionalLight>();
  GameObject& ground = world.createObject("Ground");
  ground.transform().setLocalPosition({0, -0.5f, 10});
  ground.transform().setLocalScale({40, 1, 20});
  ground.addBehaviour<MeshRenderer>().color = {0.5f, 0.5f, 0.5f, 1};
  GameObject& ball = world.createObject("Ball");
  ball.transform().setLocalPosition({1, 0.5f, 6});
  ball.addBehaviour<MeshRenderer>().mesh = "sphere";
  GameObject& shadow = world.createObject("Shadow");
  shadow.transform().setLocalPosition({-1, 0, 6});
  auto& d = shadow.addBehaviour<GroundDecal>();
  d.size = {2, 0, 2};
  d.color = {0, 0, 0, 0.7f};
  GameObject& sparks = world.createObject("Sparks");
  sparks.setActive(false);
  sparks.transform().setLocalPosition({0, 1, 5});
  auto& e = sparks.addBehaviour<ParticleEffect>();
  e.additive = true;
  sparks.setActive(true);
  GameObject& sign = world.createObject("Sign");
  sign.transform().setLocalPosition({-2, 2, 8});
  sign.addBehaviour<SpriteRenderer>().color = {0, 0.4f, 1, 0.8f};
  GameObject& canvas = world.createObject("Canvas");
  canvas.addBehaviour<ui::Canvas>();
  canvas.addBehaviour<ui::RectTransform>();
  GameObject& label = world.createObject("Label", &canvas);
  auto& rt = label.addBehaviour<ui::RectTransform>();
  rt.size = {300, 60, 0};
  label.addBehaviour<ui::Image>().color = {0.1f, 0.1f, 0.2f, 0.8f};
  label.addBehaviour<ui::Text>().text = "Fares $100";
}

// The frame the render thread draws is the one drawn inline on the calling thread (as the browser build
// does), pixel for pixel; while a render thread draws, the main thread holds no GL context.
TEST(RenderThread, DrawsTheSameFrameAsDrawingInline) {
  auto draw = [](bool threaded) {
    std::string error;
    auto window = Window::open(smallWindow(), error);
    EXPECT_TRUE(window) << error;
    ImageData pixels;
    if (!window) return pixels;
    testsupport::TestWorld world{registerRenderTypes, ui::registerUiTypes};
    auto& renderer = world->addSystem<Renderer>(*window, "", threaded);
    EXPECT_EQ(SDL_GL_GetCurrentContext() == nullptr, threaded);
    auto& ui = world->addSystem<ui::UiSystem>();
    ui.setScreenSize(glm::vec2(window->size()));
    ui.attachRenderer(renderer);
    buildMixedScene(*world);
    for (int i = 0; i < 5; ++i) {
      world->step(1.0 / 60.0);
      renderer.present();
    }
    world->step(1.0 / 60.0);
    renderer.present(&pixels);
    EXPECT_EQ(renderer.drawCalls(), 6);  // ground and ball, sky, decal, sparks, sprite
    return pixels;
  };
  const ImageData threaded = draw(true);
  const ImageData inlined = draw(false);
  ASSERT_EQ(threaded.width, smallWindow().width);
  EXPECT_EQ(threaded.rgba, inlined.rgba);
}

}  // namespace
