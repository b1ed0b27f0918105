/*
 * Checks the end screen, whose buttons are boxes in the 3D scene and not widgets. A test projects
 * a box's centre through the main camera to find its screen point, then presses and releases the
 * pointer there. The release is what acts, so frames run between the two for the screen to notice
 * the change.
 */
#include "flow/game_completed.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_types.h"
#include "engine/render/camera.h"
#include "engine/render/render_types.h"
#include "flow_fixture.h"

namespace {

using flowtest::FlowWorld;

// Two boxes in front of the main camera: "Menu" on the left of the screen, "More" on the right.
struct EndScreen : FlowWorld {
  engine::GameObject *menuButton = nullptr, *moreButton = nullptr;
  // Types and physics are added in the constructor, because SetUp restarts the world and already
  // builds objects that need them.
  EndScreen() {
    engine::registerPhysicsTypes(world.registry);
    engine::render::registerRenderTypes(world.registry);
    world.withPhysics();
  }
  void SetUp() override {
    FlowWorld::SetUp();
    stubScenes({"Main Menu"});
    engine::GameObject& cam = object("Main Camera");
    // The tag is how onScreen finds this camera again.
    cam.setTag("MainCamera");
    cam.addBehaviour<engine::render::Camera>();
    menuButton = &object("Menu");
    menuButton->transform().setPosition({-2, 0, 6});
    menuButton->addBehaviour<engine::BoxCollider>();
    moreButton = &object("More");
    moreButton->transform().setPosition({2, 0, 6});
    moreButton->addBehaviour<engine::BoxCollider>();
    auto& end = object("GameCompleted").addBehaviour<flow::GameCompleted>();
    end.MainMenuButton = menuButton->handle();
    end.moreGamesButton = moreButton->handle();
    world.frames(2);
  }
  // The size passed here has to agree with the screen the pointer is read against, or the points
  // would miss the boxes.
  glm::vec2 onScreen(engine::GameObject& o) {
    auto* cam = world->findWithTag("MainCamera")->getBehaviour<engine::render::Camera>();
    return glm::vec2(cam->worldToScreenPoint(o.transform().position(), {1280, 720}));
  }
};

TEST_F(EndScreen, ReleaseOverTheMenuButtonLoadsTheMenuAtOnce) {
  const glm::vec2 p = onScreen(*menuButton);
  input->setPointer(p.x, p.y, true);
  // Holds the pointer for several frames to show that time alone triggers nothing.
  world.frames(3);
  EXPECT_EQ(world->sceneName(), "") << "pressing alone does nothing";
  input->setPointer(p.x, p.y, false);
  world.frames(2);
  EXPECT_EQ(world->sceneName(), "Main Menu");
}

TEST_F(EndScreen, ReleaseOverMoreGamesOpensTheStorePageAndOverNothingDoesNothing) {
  const glm::vec2 more = onScreen(*moreButton);
  input->setPointer(more.x, more.y, true);
  world.frames(1);
  input->setPointer(more.x, more.y, false);
  world.frames(1);
  EXPECT_TRUE(world.logged("open link: https://curbside.example.org/games/more"));
  // Removes the link line, so the second half can demand an empty log.
  world.clearLog();
  // In the middle column near the screen's edge, away from both boxes.
  input->setPointer(640, 40, true);
  world.frames(1);
  input->setPointer(640, 40, false);
  world.frames(2);
  EXPECT_TRUE(world.logLines().empty());
  EXPECT_EQ(world->sceneName(), "");
}

}  // namespace
