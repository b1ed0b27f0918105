/*
 * Runs particle effects in a test world and checks their live particle lists after a set number of
 * frames. Each test takes an inactive effect from the fixture and sets its fields; the tests that
 * simulate then activate it and step the world. Between them they cover one-shot bursts, looping
 * emission, scaled against real time, and the blend of size and colour over a particle's life.
 */
#include "engine/render/particle_effect.h"

#include <gtest/gtest.h>

#include "engine/render/render_types.h"
#include "support/test_world.h"

using namespace engine;
using namespace engine::render;

namespace {

constexpr double kDt = 1.0 / 60.0;

struct ParticleFixture : ::testing::Test {
  testsupport::TestWorld world{registerRenderTypes};

  // Built inactive so the settings are in place before the first burst.
  ParticleEffect& effect(bool loop, int count) {
    GameObject& o = world->createObject("Effect");
    o.setActive(false);
    o.transform().setLocalPosition({1, 2, 3});
    auto& e = o.addBehaviour<ParticleEffect>();
    e.loop = loop;
    e.count = count;
    return e;
  }
};

TEST_F(ParticleFixture, BurstOnActivationFallsUnderGravityAndDiesOut) {
  ParticleEffect& e = effect(false, 30);
  e.spread = 0;  // straight up
  e.speed = 4;
  e.lifetime = 1;
  e.gravity = 2;
  e.gameObject().setActive(true);
  ASSERT_EQ(e.particles().size(), 30u);
  for (const auto& p : e.particles()) EXPECT_EQ(p.position, glm::vec3(1, 2, 3));
  world.frames(30);  // half a second: risen, and slowing under gravity
  for (const auto& p : e.particles()) {
    // Even the slowest launch clears this: 2 m/s for 0.5 s under gravity 2 rises 1 - 0.25 = 0.75,
    // to about y = 2.75.
    EXPECT_GT(p.position.y, 2.0f);
    EXPECT_NEAR(p.position.x, 1.0f, 1e-4f);
    EXPECT_LE(p.velocity.y, 4.0f - 2.0f * 0.5f + 1e-3f);  // launched at 2..4 m/s, slowed by g t
  }
  // 30 + 31 frames is just over 1.01 s, so the extra frame keeps the check off the exact end of
  // the one-second lifetime.
  world.frames(31);  // past the longest lifetime
  EXPECT_TRUE(e.particles().empty());
  // Shown again: a fresh burst. Hidden: nothing left flying.
  e.gameObject().setActive(false);
  e.gameObject().setActive(true);
  EXPECT_EQ(e.particles().size(), 30u);
  e.gameObject().setActive(false);
  EXPECT_TRUE(e.particles().empty());
}

TEST_F(ParticleFixture, LoopSpreadsItsCountOverEachCycleUntilStopped) {
  ParticleEffect& e = effect(true, 60);
  e.duration = 1;
  // Far longer than the 2.5 s simulated, so the list size counts everything emitted so far.
  e.lifetime = 10;
  e.gameObject().setActive(true);
  EXPECT_TRUE(e.particles().empty());
  world.frames(30);
  EXPECT_NEAR(static_cast<int>(e.particles().size()), 30, 1);
  world.frames(90);  // two cycles in all
  EXPECT_NEAR(static_cast<int>(e.particles().size()), 120, 1);
  e.Stop();
  world.frames(30);
  EXPECT_NEAR(static_cast<int>(e.particles().size()), 120, 1);
}

TEST_F(ParticleFixture, FrozenGameTimeHoldsItUnlessItRunsOnRealTime) {
  ParticleEffect& frozen = effect(false, 5);
  ParticleEffect& real = effect(false, 5);
  real.unscaledTime = true;
  frozen.gameObject().setActive(true);
  real.gameObject().setActive(true);
  // Both bursts already happened on activation, so each list has a first particle to read even
  // with game time stopped.
  world->time().timeScale = 0;
  world.frames(10);
  EXPECT_EQ(frozen.particles()[0].age, 0.0f);
  EXPECT_NEAR(real.particles()[0].age, 10 * kDt, 1e-4);
}

TEST_F(ParticleFixture, SizeAndColourRunFromBirthToDeath) {
  ParticleEffect& e = effect(false, 1);
  e.size = 1;
  e.endSize = 3;
  e.startColor = {1, 0, 0, 1};
  e.endColor = {0, 0, 1, 0};
  // Halfway through its life, so size is 1 + (3 - 1) * 0.5 = 2, and alpha fades along with the
  // colour.
  const ParticleEffect::Particle half{{}, {}, 0.5f, 1.0f};
  EXPECT_FLOAT_EQ(e.sizeOf(half), 2.0f);
  EXPECT_EQ(e.colorOf(half), glm::vec4(0.5f, 0, 0.5f, 0.5f));
}

}  // namespace
