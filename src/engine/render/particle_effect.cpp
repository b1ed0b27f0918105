/*
 * Simulates particles on the CPU and leaves drawing to readers of the list. Bursts, loop cycles
 * and contacts all end in emitAt, which enforces the ceiling and picks random directions, speeds
 * and lifetimes. Each update moves and expires the living particles first and emits after that, so
 * new ones first move on the next update.
 */
#include "engine/render/particle_effect.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine::render {

namespace {
// Hard ceiling per effect so a mistyped count cannot eat the frame.
constexpr int kMaxParticles = 2000;
}  // namespace

void ParticleEffect::onEnabled() {
  particles_.clear();
  playing_ = false;
  if (playOnEnable) Play();
}

void ParticleEffect::onDisabled() {
  particles_.clear();
  playing_ = false;
}

void ParticleEffect::Play() {
  playing_ = true;
  cycleTime_ = 0.0f;
  cycleEmitted_ = 0;
  // A single burst is over as soon as it is emitted, so playing() is false while its particles
  // still fly.
  if (!loop) {
    Emit(count);
    playing_ = false;
  }
}

void ParticleEffect::Stop() { playing_ = false; }

void ParticleEffect::Emit(int n) { emitAt(n, transform().position()); }

void ParticleEffect::emitAt(int n, const glm::vec3& worldPoint) {
  // Only the free room is filled: with 1990 alive, a request for 50 adds 10. A negative request
  // ends at the next line.
  n = std::min(n, kMaxParticles - static_cast<int>(particles_.size()));
  if (n <= 0) return;
  Random& rnd = world().random();
  const glm::quat rot = transform().rotation();
  const float cosMax = std::cos(glm::radians(std::clamp(spread, 0.0f, 180.0f)));
  for (int i = 0; i < n; ++i) {
    // Uniform over the cap of the cone around +Y.
    const float cosT = rnd.range(cosMax, 1.0f);
    const float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
    const float phi = rnd.range(0.0f, glm::two_pi<float>());
    const glm::vec3 dir = rot * glm::vec3(sinT * std::cos(phi), cosT, sinT * std::sin(phi));
    const float v = speed * rnd.range(0.5f, 1.0f);
    // The floor keeps lifetime above zero, because sizeOf and colorOf divide by it.
    const float life = std::max(0.01f, lifetime * rnd.range(0.7f, 1.0f));
    particles_.push_back({worldPoint, dir * v, 0.0f, life});
  }
}

void ParticleEffect::update() {
  const float dt = static_cast<float>(unscaledTime ? world().time().realDelta : world().time().delta);
  if (dt <= 0.0f) return;
  const glm::vec3 accel(0.0f, -gravity, 0.0f);
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += accel * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  // Placed after the movement so that a stopped effect's particles still finish their lives.
  if (!playing_ || !loop || duration <= 0.0f || count <= 0) return;
  cycleTime_ += dt;
  // Completes each cycle a long step has passed. With count 10 and duration 1, reaching 1.05 s
  // after 9 were emitted emits the last one and carries 0.05 s over.
  while (cycleTime_ >= duration) {
    Emit(count - cycleEmitted_);
    cycleTime_ -= duration;
    cycleEmitted_ = 0;
  }
  // Rounds down, so fractions wait for a later update: 10 per second at 0.37 s makes 3 due.
  const int due = static_cast<int>(static_cast<float>(count) * cycleTime_ / duration);
  if (due > cycleEmitted_) {
    Emit(due - cycleEmitted_);
    cycleEmitted_ = due;
  }
}

void ParticleEffect::onTriggerEnter(const ContactInfo& contact) {
  // The burst starts at the other object's position, where a collision uses its contact point.
  if (emitOnContact && contact.other) emitAt(count, contact.other->transform().position());
}

void ParticleEffect::onCollisionEnter(const ContactInfo& contact) {
  if (emitOnContact) emitAt(count, contact.point);
}

float ParticleEffect::sizeOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return size + (endSize - size) * t;
}

glm::vec4 ParticleEffect::colorOf(const Particle& p) const {
  const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
  return glm::mix(startColor, endColor, t);
}

}  // namespace engine::render
