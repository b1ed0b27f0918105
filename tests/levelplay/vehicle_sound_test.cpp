/*
 * Checks how speed and throttle shape the pitch and volume of a looping engine sound. The tests
 * write both values straight into the vehicle controller, let frames pass, and read the result
 * from the silent audio backend, which keeps the state of each voice without playing it. One test
 * looks at the settled values, the other at the first frame of a change.
 */
#include "levelplay/vehicle_sound.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_types.h"
#include "engine/physics/vehicle_controller.h"
#include "support/test_world.h"

namespace levelplay {
namespace {

// A vehicle without physics: its speed is whatever the test writes, as the controller would after a step.
struct VehicleSoundFixture : ::testing::Test {
  testsupport::TestWorld world{engine::registerAudioTypes};
  engine::SilentAudio* audio = nullptr;
  engine::VehicleController* vehicle = nullptr;
  engine::AudioSource* engineSource = nullptr;
  VehicleSound* sound = nullptr;

  // Each object gets its behaviours while detached. The vehicle is attached first, then the sound
  // under it and the engine source under the sound, so a parent is in place before its child.
  VehicleSoundFixture() {
    audio = &world.withAudio().get<engine::SilentAudio>();
    auto body = world->createDetached("Vehicle");
    vehicle = &body->addBehaviour<engine::VehicleController>();
    engine::GameObject& vehicleObject = world->attach(std::move(body));
    auto soundObject = world->createDetached("Sound");
    sound = &soundObject->addBehaviour<VehicleSound>();
    auto engineObject = world->createDetached("Engine");
    engineSource = &engineObject->addBehaviour<engine::AudioSource>();
    engineSource->clip = "engine";
    engineSource->loop = true;
    sound->engineSource = engineSource->handle<engine::AudioSource>();
    engine::GameObject& soundParent = world->attach(std::move(soundObject), &vehicleObject);
    world->attach(std::move(engineObject), &soundParent);
  }
  // The engine voice as it sounds after the note has had time to settle.
  const engine::SilentAudio::VoiceState& settle(float speed, float throttle) {
    vehicle->speed = speed;
    vehicle->controls.throttle = throttle;
    world.frames(120);
    const auto* v = audio->voice(engineSource->voice());
    // Throws because gtest's ASSERT macros cannot be used in a function that returns a value.
    if (!v) throw std::runtime_error("the engine does not play");
    return *v;
  }
};

TEST_F(VehicleSoundFixture, TheEngineNoteAndVolumeFollowTheSpeed) {
  // idle 0.8 → top 2.0 at 25 m/s; full throttle adds 0.15.
  struct Case {
    // At 12.5 m/s the pitch is 0.8 + 12.5 / 25 * 1.2 = 1.4. Speed beyond 25 adds nothing, and
    // reversing or negative throttle counts by its size.
    float speed, throttle, pitch;
  } cases[] = {{0, 0, 0.8f},      {12.5f, 0, 1.4f}, {25, 0, 2.0f}, {40, 0, 2.0f},
               {-12.5f, 0, 1.4f}, {0, 1, 0.95f},    {0, -1, 0.95f}};
  for (const Case& c : cases) {
    const auto& v = settle(c.speed, c.throttle);
    EXPECT_NEAR(v.pitch, c.pitch, 0.01f) << "speed " << c.speed << " throttle " << c.throttle;
  }
  // Copies the number out, since settle returns a reference to live voice state that the next call
  // changes.
  const float idle = settle(0, 0).volume;
  const float fast = settle(25, 0).volume;
  EXPECT_NEAR(idle, sound->idleVolume, 0.01f);
  EXPECT_GT(fast, idle + 0.3f);
  EXPECT_EQ(audio->timesPlayed("engine"), 1);  // one loop the whole time, retuned, never restarted
}

TEST_F(VehicleSoundFixture, TheNoteGlidesRatherThanJumps) {
  settle(0, 0);
  vehicle->speed = 25.0f;
  world->step(1.0 / 60.0);
  const float afterOneFrame = audio->voice(engineSource->voice())->pitch;
  EXPECT_GT(afterOneFrame, 0.8f);
  // The target is 2.0, so one frame may cover less than a quarter of the way.
  EXPECT_LT(afterOneFrame, 1.1f);
}

}  // namespace
}  // namespace levelplay
