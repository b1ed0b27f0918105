// The showroom framing: whatever the screen's shape and however the subject turns, every corner of the
// shown vehicle lands inside the free area the menus leave, a long bus as much as a small car.
#include "traffic/orbit_framing.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_types.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_reporter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_types.h"
#include "support/test_world.h"
#include "traffic/mouse_orbit_script_game_play.h"
#include "traffic/traffic_types.h"

namespace {

using namespace engine;

struct Showroom {
  testsupport::TestWorld world{ui::registerUiTypes, render::registerRenderTypes, traffic::registerTrafficTypes};
  render::Camera* camera = nullptr;
  ui::RectTransform* frame = nullptr;
  GameObject* subjects = nullptr;
  glm::vec2 screen;

  explicit Showroom(glm::vec2 size) : screen(size) {
    world.withInput().withUi().get<ui::UiSystem>().setScreenSize(size);
    GameObject& canvas = world->createObject("Canvas");
    canvas.addBehaviour<ui::Canvas>().referenceDpi = 0;
    canvas.addBehaviour<ui::RectTransform>();
    canvas.addBehaviour<ui::EventReporter>();
    // The free area of the shop: the left part, between the top bar and the bottom buttons.
    GameObject& area = world->createObject("Frame", &canvas);
    frame = &area.addBehaviour<ui::RectTransform>();
    frame->anchorMin = {0, 0, 0};
    frame->anchorMax = {1, 1, 0};
    frame->position = {-160, 8, 0};
    frame->size = {-520, -172, 0};
    GameObject& target = world->createObject("Target");
    subjects = &world->createObject("Vehicles");
    auto holder = world->createDetached("Camera");
    holder->transform().setPosition({1, 3, -9});
    holder->transform().setEulerAngles({13, -8, 0});
    camera = &holder->addBehaviour<render::Camera>();
    camera->fieldOfView = 50;
    auto& orbit = holder->addBehaviour<traffic::MouseOrbitScriptGamePlay>();
    orbit.target = target.handle();
    auto& framing = holder->addBehaviour<traffic::OrbitFraming>();
    framing.subjects = subjects->handle();
    framing.frame = area.handle();
    world->attach(std::move(holder));
  }
  // A vehicle-like subject: a body box and a roof box, its origin at its middle like the vehicle prefabs.
  GameObject& vehicle(const char* name, glm::vec3 size, bool active) {
    GameObject& v = world->createObject(name, subjects);
    v.transform().setPosition({0, size.y * 0.5f + 0.25f, 0});
    for (int part = 0; part < 2; ++part) {
      GameObject& box = world->createObject("Part", &v);
      box.transform().setLocalPosition({0, part * size.y * 0.3f, 0});
      box.transform().setLocalScale({size.x, size.y * (part ? 0.4f : 1.0f), size.z * (part ? 0.8f : 1.0f)});
      box.addBehaviour<render::MeshRenderer>();
    }
    v.setActive(active);
    return v;
  }
  void settle() { world.frames(120); }
  // Every corner of every mesh of `v`, on the screen, inside the frame.
  void expectInside(GameObject& v, const char* what) {
    const ui::ScreenRect r = frame->screenRect();
    ASSERT_GT(r.w, 0.0f);
    for (const auto& part : v.children()) {
      for (int c = 0; c < 8; ++c) {
        const glm::vec3 local{c & 1 ? 0.5f : -0.5f, c & 2 ? 0.5f : -0.5f, c & 4 ? 0.5f : -0.5f};
        const glm::vec3 p = camera->worldToScreenPoint(part->transform().transformPoint(local), screen);
        EXPECT_TRUE(r.contains(glm::vec2(p))) << what << " corner " << c << " at " << p.x << ", " << p.y << " outside "
                                              << r.x << ", " << r.y << " " << r.w << " x " << r.h;
      }
    }
  }
};

TEST(OrbitFraming, TheWholeVehicleStaysInTheFreeAreaAtEveryScreenShapeAndTurn) {
  for (const glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(1024, 768), glm::vec2(2400, 1080)}) {
    Showroom s(screen);
    GameObject& car = s.vehicle("Car", {1.7f, 1.2f, 3.9f}, true);
    GameObject& bus = s.vehicle("Bus", {2.5f, 3.0f, 10.0f}, false);
    for (float yaw : {0.0f, 40.0f, 90.0f, 135.0f}) {
      car.transform().setEulerAngles({0, yaw, 0});
      s.settle();
      s.expectInside(car, "car");
    }
    auto* orbit = s.camera->gameObject().getBehaviour<traffic::MouseOrbitScriptGamePlay>();
    const float carDistance = orbit->distance;
    car.setActive(false);
    bus.setActive(true);
    for (float yaw : {0.0f, 60.0f, 90.0f}) {
      bus.transform().setEulerAngles({0, yaw, 0});
      s.settle();
      s.expectInside(bus, "bus");
    }
    EXPECT_GT(orbit->distance, carDistance * 1.8f) << screen.x << " x " << screen.y;
  }
}

}  // namespace
