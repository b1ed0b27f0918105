/*
 * Checks that a UI rect sits at its own rest position plus the offset keyed on its object's
 * transform. The animator writes the bubble's local position, PanelSlide carries it into the
 * RectTransform, and the rect is read before, during and after the clip.
 */
#include "cutscenes/panel_slide.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cutscenes/cutscenes_types.h"
#include "engine/anim/anim_types.h"
#include "engine/anim/animator.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_types.h"
#include "support/test_world.h"

namespace {

// The dialogue prefab's shape: the animator on the panel keys its bubble's transform from off-screen in.
TEST(PanelSlide, AnAnimatorSlidesTheBubbleInOnlyOnceItIsEnabled) {
  testsupport::TestWorld world{engine::registerAnimTypes, engine::ui::registerUiTypes,
                               cutscenes::registerCutsceneTypes};
  auto& panel = world->createObject("Dialogue");
  auto& animator = panel.addBehaviour<engine::Animator>();
  animator.clips = nlohmann::json::parse(
      R"([{"name": "SlideIn", "length": 0.5, "wrap": "clamp",
           "tracks": [{"path": "Bubble", "position": [[0, -700, 0, 0], [0.5, 0, 0, 0]]}]}])");
  animator.states = nlohmann::json::parse(R"([{"name": "SlideIn", "clip": "SlideIn"}])");
  animator.setEnabled(false);
  auto& bubble = world->createObject("Bubble", &panel);
  bubble.transform().setLocalPosition({-700, 0, 0});
  auto& rect = bubble.addBehaviour<engine::ui::RectTransform>();
  rect.position = {30, 30, 0};
  bubble.addBehaviour<cutscenes::PanelSlide>();

  world.frames(30);
  // The rest x of 30 plus the offset of -700 gives -670. Thirty frames have passed, so the offset
  // must count once, not once per frame.
  EXPECT_FLOAT_EQ(rect.position.x, -670) << "held off-screen while the animator is off";
  animator.setEnabled(true);
  world.frames(15);
  EXPECT_GT(rect.position.x, -670);
  EXPECT_LT(rect.position.x, 30);
  // With the 15 frames before, this is 0.75 s, past the 0.5 s clip; clamp holds the last key,
  // whose offset is 0.
  world.frames(30);
  EXPECT_FLOAT_EQ(rect.position.x, 30);
  EXPECT_FLOAT_EQ(rect.position.y, 30);
}

}  // namespace
