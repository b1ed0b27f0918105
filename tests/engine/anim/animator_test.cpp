/*
 * Drives an Animator through a two-state table and checks the state and pose that result. A
 * trigger is set first and a frame is stepped before the state is read; the pose comes from the
 * Walk clip, which moves the animator's own object along z.
 */
#include "engine/anim/animator.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/anim_types.h"
#include "support/test_world.h"

namespace engine {
namespace {

struct AnimatorFixture : ::testing::Test {
  testsupport::TestWorld world{registerAnimTypes};
  Animator* animator = nullptr;

  AnimatorFixture() {
    // Built detached so that clips, states and transitions are in place before it is attached; the
    // first test expects idle, the first state listed, to be current before a frame is stepped.
    auto o = world->createDetached("Character");
    animator = &o->addBehaviour<Animator>();
    animator->clips = nlohmann::json::parse(R"([
      {"name": "Idle", "length": 1, "wrap": "loop", "tracks": []},
      {"name": "Walk", "length": 1, "wrap": "loop", "tracks": [{"position": [[0, 0, 0, 0], [1, 0, 0, 1]]}]}])");
    animator->states = nlohmann::json::parse(R"([{"name": "idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk"}])");
    animator->transitions = nlohmann::json::parse(R"([
      {"from": "idle", "trigger": "Walk", "to": "Walk"}, {"from": "Walk", "trigger": "idle", "to": "idle"}])");
    world->attach(std::move(o));
  }
  void frame() { world->step(0.1); }
};

TEST_F(AnimatorFixture, TriggersMoveBetweenStatesOnlyWhileEnabled) {
  EXPECT_EQ(animator->currentState(), "idle");
  animator->setTrigger("Walk");
  frame();
  EXPECT_EQ(animator->currentState(), "Walk");
  EXPECT_TRUE(animator->isPlaying("Walk"));

  animator->setEnabled(false);
  const glm::vec3 held = animator->transform().localPosition();
  animator->setTrigger("idle");
  frame();
  frame();
  EXPECT_EQ(animator->currentState(), "Walk");
  EXPECT_EQ(animator->transform().localPosition(), held);

  animator->setEnabled(true);
  frame();
  EXPECT_EQ(animator->currentState(), "Walk");  // the trigger sent while disabled was ignored
  // Only a few 0.1 s frames of Walk have run, so its 1 s loop has not wrapped and going on from
  // the held pose can only raise z.
  EXPECT_GT(animator->transform().localPosition().z, held.z);
  animator->setTrigger("idle");
  frame();
  EXPECT_EQ(animator->currentState(), "idle");
}

TEST_F(AnimatorFixture, SetTriggerIsABindableOperation) {
  GameObject* o = world->find("Character");
  // Component and operation are found by name and the trigger name travels as a string, so no
  // Animator pointer is needed to make the call.
  EXPECT_TRUE(invokeOperation(*o, "Animator", "setTrigger", std::string("Walk")));
  frame();
  EXPECT_EQ(animator->currentState(), "Walk");
}

}  // namespace
}  // namespace engine
