/*
 * Checks how raw pointer, touch and key events become the per-frame state that game code reads.
 * Tests feed events between frames, and a behaviour samples the input in its update, so assertions
 * can look back at any frame by index. Key state is read straight from the input instead.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "support/test_world.h"

namespace engine {
namespace {

// Notes what the pointer and touches look like in each frame's update, as game code sees them.
class Watcher : public Behaviour {
 public:
  // Each update adds one entry to every vector, so index n is what the frame n, counted from 0,
  // saw.
  std::vector<bool> downs, ups;
  std::vector<std::vector<Touch>> touches;
  std::vector<float> mouseX, mouseY;
  void update() override {
    Input& in = *world().system<Input>();
    downs.push_back(in.pointerDown());
    ups.push_back(in.pointerUp());
    touches.push_back(in.touches());
    mouseX.push_back(in.axis("Mouse X"));
    mouseY.push_back(in.axis("Mouse Y"));
  }
};

struct InputFixture : ::testing::Test {
  testsupport::TestWorld world;
  // The input system has to be there before the first frame, since the watcher's update
  // dereferences the lookup directly.
  Input& input = world.withInput().get<Input>();
  Watcher& watcher = world->createObject("Watcher").addBehaviour<Watcher>();
  void frame() { world.frames(1); }
};

TEST_F(InputFixture, PointerDownIsSeenInExactlyOneFrame) {
  frame();
  input.setPointer(100, 200, true);
  frame();
  frame();
  input.setPointer(100, 200, false);
  frame();
  frame();
  EXPECT_EQ(watcher.downs, (std::vector<bool>{false, true, false, false, false}));
  EXPECT_EQ(watcher.ups, (std::vector<bool>{false, false, false, true, false}));

  // A tap pressed and released between two frames still shows its down (and its up) once.
  input.setPointer(10, 10, true);
  // Both edges arrive before the next frame, so index 5 reports down and up together; a touch tap
  // is spread over two frames instead.
  input.setPointer(10, 10, false);
  frame();
  frame();
  EXPECT_TRUE(watcher.downs[5]);
  EXPECT_TRUE(watcher.ups[5]);
  EXPECT_FALSE(watcher.downs[6]);
  EXPECT_FALSE(input.pointerHeld());
}

TEST_F(InputFixture, TwoFingersAreTrackedSeparately) {
  input.touchBegin(1, {100, 600});  // steering thumb
  frame();
  input.touchBegin(2, {1100, 600});  // accelerator thumb
  // Finger 1 goes from x 100 to 130 between frames, which gives the delta of 30, 0 expected below.
  input.touchMove(1, {130, 600});
  frame();
  input.touchEnd(1, {130, 600});
  input.touchMove(2, {1100, 590});
  frame();
  frame();

  ASSERT_EQ(watcher.touches.size(), 4u);
  ASSERT_EQ(watcher.touches[0].size(), 1u);
  EXPECT_EQ(watcher.touches[0][0].phase, TouchPhase::Began);

  const auto& second = watcher.touches[1];
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[0].fingerId, 1);
  EXPECT_EQ(second[0].phase, TouchPhase::Moved);
  EXPECT_EQ(second[0].delta, glm::vec2(30, 0));
  EXPECT_EQ(second[1].fingerId, 2);
  EXPECT_EQ(second[1].phase, TouchPhase::Began);

  // A lifted finger stays listed for the frame that reports its end and is gone in the next, so
  // finger 2 moves from index 1 to index 0.
  const auto& third = watcher.touches[2];
  ASSERT_EQ(third.size(), 2u);
  EXPECT_EQ(third[0].phase, TouchPhase::Ended);
  EXPECT_EQ(third[1].phase, TouchPhase::Moved);
  EXPECT_EQ(third[1].delta, glm::vec2(0, -10));

  const auto& fourth = watcher.touches[3];
  ASSERT_EQ(fourth.size(), 1u);
  EXPECT_EQ(fourth[0].fingerId, 2);
  // With no event since the last frame, the phase falls back to Stationary and the delta to zero.
  EXPECT_EQ(fourth[0].phase, TouchPhase::Stationary);
  EXPECT_EQ(fourth[0].delta, glm::vec2(0, 0));
}

TEST_F(InputFixture, FirstFingerDrivesThePointerAndTheMouseAxes) {
  input.touchBegin(7, {100, 100});
  input.touchBegin(8, {900, 100});  // a second finger leaves the pointer alone
  frame();
  input.touchMove(7, {120, 90});
  input.touchMove(8, {500, 500});
  frame();
  EXPECT_TRUE(watcher.downs[0]);
  EXPECT_EQ(input.pointerPosition(), glm::vec2(120, 90));
  // The axes give a tenth of the pixel movement: 20 pixels right is 2.0. Screen y grows downward,
  // so going from 100 to 90 reads as plus 1.0.
  EXPECT_FLOAT_EQ(watcher.mouseX[1], 2.0f);
  EXPECT_FLOAT_EQ(watcher.mouseY[1], 1.0f);  // moved up 10 pixels
  frame();
  EXPECT_FLOAT_EQ(watcher.mouseX[2], 0.0f);
  input.touchEnd(7, {120, 90});
  frame();
  EXPECT_TRUE(watcher.ups[3]);
}

TEST_F(InputFixture, QuickTapTouchBeginsInOneFrameAndEndsInTheNext) {
  input.touchBegin(3, {50, 50});
  // The end comes before any frame has shown the touch, so it is held back one frame and Began is
  // not lost.
  input.touchEnd(3, {50, 50});
  frame();
  frame();
  frame();
  ASSERT_EQ(watcher.touches[0].size(), 1u);
  EXPECT_EQ(watcher.touches[0][0].phase, TouchPhase::Began);
  ASSERT_EQ(watcher.touches[1].size(), 1u);
  EXPECT_EQ(watcher.touches[1][0].phase, TouchPhase::Ended);
  EXPECT_TRUE(watcher.touches[2].empty());
}

TEST_F(InputFixture, KeyPressIsSeenInOneFrameWhileHeldStaysDown) {
  input.setKey("escape", true);
  // Key edges show as soon as the event is fed, without waiting for a frame; the frame that
  // follows clears the down edge but not the held state.
  EXPECT_TRUE(input.keyDown("escape"));
  frame();
  EXPECT_FALSE(input.keyDown("escape"));
  EXPECT_TRUE(input.key("escape"));
  input.setKey("escape", false);
  EXPECT_TRUE(input.keyUp("escape"));
  EXPECT_FALSE(input.key("escape"));
}

}  // namespace
}  // namespace engine
