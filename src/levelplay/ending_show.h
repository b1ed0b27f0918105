#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/text.h"

namespace levelplay {

// Shows the level's ending in the level while the level manager waits before the result scene: sparks
// and "Crashed" at a crash, a splash and the vehicle sinking in the water, a burst of confetti at a
// completion, a banner at the time-up. It only looks; the endings and their timing stay the manager's.
class EndingShow : public engine::Behaviour {
 public:
  engine::ObjectRef banner;  // shown with the ending's word
  engine::Handle<engine::ui::Text> bannerText;
  engine::Handle<engine::render::ParticleEffect> sparks;
  engine::Handle<engine::render::ParticleEffect> splash;
  engine::Handle<engine::render::ParticleEffect> confetti;
  std::string crashText = "Crashed";
  std::string waterText = "Crashed";
  std::string timeUpText = "Time Up!";
  std::string completeText = "Level Complete!";
  glm::vec4 goodColor{0.5f, 1.0f, 0.5f, 1.0f};  // the banner's word at a completion
  glm::vec4 badColor{1.0f, 0.4f, 0.3f, 1.0f};   // at the other endings
  float sinkSpeed = 0.7f;                       // metres per second
  float sinkDepth = 1.4f;                       // how far the vehicle goes down
  float waterDrag = 1.2f;                       // share of its speed the vehicle loses per second as it glides in
  // What is shown ("", "Crash", "Water", "TimeUp", "LevelComplete"; read by scripts).
  std::string shown;
  float sunk = 0.0f;  // how far the vehicle has gone down in the water

  void update() override;

 private:
  void show(const std::string& what, engine::GameObject* vehicle);
  void showBanner(const std::string& text, const glm::vec4& color);
  void sink(engine::GameObject& vehicle);

  engine::ObjectRef vehicle_;
  glm::vec3 drift_{0.0f};  // the sinking vehicle's way on, metres per second
};

}  // namespace levelplay
