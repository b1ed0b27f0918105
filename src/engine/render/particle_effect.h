#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/behaviour.h"

namespace engine::render {

// A burst or a short loop of small camera-facing quads, simulated in world space from the object's
// position and up axis. The behaviour simulates (headless too); the renderer draws each effect with one
// draw call. Enabling the object starts it again, disabling it clears what was flying.
class ParticleEffect : public Behaviour {
 public:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float lifetime;
  };

  bool loop = false;      // false: one burst of `count`; true: `count` spread over every `duration`
  int count = 20;         // particles per burst or per loop cycle
  float duration = 1.0f;  // length of one loop cycle, seconds
  float lifetime = 1.0f;  // seconds each particle lives (each varies down to 70% of it)
  float speed = 3.0f;     // launch speed, m/s (each varies down to 50% of it)
  float spread = 30.0f;   // half-angle of the launch cone around the object's up axis, degrees
  float size = 0.2f;      // quad size at birth, metres
  float endSize = 0.2f;   // quad size at death
  glm::vec4 startColor{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  float gravity = 9.81f;  // downward acceleration, m/s^2 (negative: rises like smoke)
  bool playOnEnable = true;
  bool unscaledTime = false;   // runs on real time, so it still moves while the game is frozen
  bool emitOnContact = false;  // a burst where another collider meets this object
  bool additive = false;       // adds light instead of blending (sparks, sparkles)
  int layer = 0;

  void onEnabled() override;
  void onDisabled() override;
  void update() override;
  void onTriggerEnter(const ContactInfo& contact) override;
  void onCollisionEnter(const ContactInfo& contact) override;

  // Bound operations.
  void Play();  // starts a burst, or the loop from its beginning
  void Stop();  // emits no more; what flies finishes its life
  void Emit(int n);

  // Emits `n` at a world point (the object's rotation gives the cone).
  void emitAt(int n, const glm::vec3& worldPoint);
  const std::vector<Particle>& particles() const { return particles_; }
  bool playing() const { return playing_; }
  // Size and colour of a particle at its age.
  float sizeOf(const Particle& p) const;
  glm::vec4 colorOf(const Particle& p) const;

 private:
  std::vector<Particle> particles_;
  bool playing_ = false;
  float cycleTime_ = 0.0f;  // seconds into the running loop cycle
  int cycleEmitted_ = 0;
};

}  // namespace engine::render
