/*
 * Tests what happens as a screen is set up: the splash that waits and then loads the menu, the
 * behaviours that fit a sprite to the screen's aspect, and the ads facade that outlives scene
 * loads. Each test adds the behaviour to a bare object, lets frames or seconds pass, and reads the
 * scene name, the transform or the log.
 */
#include "engine/render/sprite_renderer.h"
#include "flow/multires.h"
#include "flow/multiresolution_object.h"
#include "flow/splash.h"
#include "flow_fixture.h"

namespace {

using flowtest::FlowWorld;

struct SetUpScreens : FlowWorld {};

TEST_F(SetUpScreens, SplashLoadsTheMenuAfterFourGameSeconds) {
  stubScenes({"Mainmenu"});
  object("Splash").addBehaviour<flow::splash>();
  // 3.9 and then 4.2 seconds enclose the four-second wait.
  world.seconds(3.9);
  EXPECT_EQ(world->sceneName(), "");
  world.seconds(0.3);
  EXPECT_EQ(world->sceneName(), "Mainmenu");
}

// A menu that cannot be loaded keeps the splash up and is tried again; once it loads, the player is there.
TEST_F(SetUpScreens, SplashTriesTheMenuAgainWhenItFailsToLoad) {
  scenes->addBroken("Mainmenu");
  object("Splash").addBehaviour<flow::splash>();
  world.seconds(4.2);
  EXPECT_TRUE(world.logged("scene \"Mainmenu\" not loaded"));
  EXPECT_EQ(world->sceneName(), "");
  // Registering the name again replaces the broken scene, so the next try, one more wait later,
  // succeeds.
  stubScenes({"Mainmenu"});
  world.seconds(4.2);
  EXPECT_EQ(world->sceneName(), "Mainmenu");
}

TEST_F(SetUpScreens, FitStretchesXByTheAspectOfTheScreen) {
  // The factor is the screen's aspect divided by that of 800x480. For 1280x720 that is 1.778 /
  // 1.667 = 16/15, and for 1024x768 it is 1.333 / 1.667 = 0.8.
  const struct {
    int w, h;
    float factor;
  } cases[] = {{800, 480, 1.0f}, {1280, 720, 16.0f / 15.0f}, {1024, 768, 0.8f}};
  for (auto c : cases) {
    screen->setSize(c.w, c.h);
    // Both classes must give the same result, so each size runs once with either of them.
    for (int variant = 0; variant < 2; ++variant) {
      engine::GameObject& o = object("Backdrop");
      o.transform().setLocalPosition({3, 2, 1});
      o.transform().setLocalScale({1, 5, 6});
      o.addBehaviour<engine::render::SpriteRenderer>();
      if (variant == 0)
        o.addBehaviour<flow::Multires>();
      else
        o.addBehaviour<flow::MultiresolutionObject>();
      world.frames(1);
      EXPECT_NEAR(o.transform().localScale().x, c.factor, 1e-5f) << c.w << "x" << c.h;
      EXPECT_NEAR(o.transform().localPosition().x, 3 * c.factor, 1e-5f);
      EXPECT_EQ(o.transform().localScale().y, 5.0f);
      EXPECT_EQ(o.transform().localPosition().z, 1.0f);
      // Removed, with a frame to take effect, so that no fitted object is left when the next size
      // is set.
      world->destroy(o);
      world.frames(1);
    }
  }
  // The class-wide operation moves only the position.
  screen->setSize(1024, 768);
  engine::GameObject& o = object("Moved");
  o.transform().setLocalPosition({5, 0, 0});
  // The factor is 0.8 here, so x goes from 5 to 4 at once, without a frame, and the scale stays.
  flow::MultiresolutionObject::MultiScaleX(o);
  EXPECT_NEAR(o.transform().localPosition().x, 4.0f, 1e-5f);
  EXPECT_EQ(o.transform().localScale().x, 1.0f);
}

TEST_F(SetUpScreens, FitWithoutASpriteIsReportedAndLeavesTheObjectAlone) {
  engine::GameObject& o = object("Bare");
  o.transform().setLocalScale({2, 2, 2});
  o.addBehaviour<flow::Multires>();
  world.frames(1);
  EXPECT_TRUE(world.logged("no SpriteRenderer"));
  EXPECT_EQ(o.transform().localScale().x, 2.0f);
}

TEST_F(SetUpScreens, FacadeSurvivesLoadsAndASecondCopyRemovesItself) {
  // The next scene brings a facade of its own, which makes the second copy.
  scenes->add("Next", [](engine::World& w) { w.createObject("AdsFacade").addBehaviour<ads::AdsFacade>(); });
  engine::GameObject& first = facadeObject();
  ads::AdsFacade* shared = first.getBehaviour<ads::AdsFacade>();
  EXPECT_EQ(ads::AdsFacade::instance, shared);
  scenes->loadNow("Next");
  // Gives the second copy time to remove itself before the facades are counted.
  world.frames(3);
  EXPECT_EQ(world->sceneName(), "Next");
  EXPECT_EQ(ads::AdsFacade::instance, shared);
  int facades = 0;
  world->visit([&](engine::GameObject& o) {
    facades += o.getBehaviour<ads::AdsFacade>() ? 1 : 0;
    return true;
  });
  EXPECT_EQ(facades, 1);
  // A single start line shows that the second copy did not start the service again.
  EXPECT_EQ(world.logged("ads: start ad service"), 1);
}

}  // namespace
