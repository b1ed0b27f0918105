#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/handle.h"

namespace levelplay {

// On the player's vehicle: pickups vanish in effects, breakable street furniture is swapped for its
// knocked-over version under a dust puff, balls and bottles show an effect once, and objects tagged
// "destroy" are cleared away two seconds after they turn up.
class GetPoints : public engine::Behaviour {
 public:
  static constexpr int kPropKinds = 14;
  static constexpr int kEffectDraws = 5;  // `i` is drawn from 0..4

  engine::ObjectRef foot;
  engine::ObjectRef tri;
  engine::ObjectRef prefab;
  std::vector<engine::ObjectRef> particles;
  std::vector<engine::ObjectRef> itemprops;
  std::vector<engine::ObjectRef> itemparticles;
  int i = 0;
  int x = 0;
  engine::ObjectRef DestroyObj;

  // `itemprops` index of a prop tag, or -1 for any other tag.
  static int propIndex(const std::string& tag);

  void update() override;
  void onTriggerEnter(const engine::ContactInfo& contact) override;
  void onCollisionEnter(const engine::ContactInfo& contact) override;
  engine::Routine off();

 private:
  void takePickup(engine::GameObject& pickup);
  void knockOver(engine::GameObject& prop, int index);
  void hitOnce(engine::GameObject& thing, const engine::ObjectRef& effect, const char* effectName);
  void showAt(const glm::vec3& at, float rise);
  void drawEffect();
  // A copy at the scene's root at a world placement.
  void placeCopy(const engine::GameObject& original, const glm::vec3& at, const glm::quat& rotation);
  // The entry a reaction needs, or null after one log line per missing entry: a short list in scene
  // data skips that step instead of stopping the game.
  engine::GameObject* entry(const std::vector<engine::ObjectRef>& list, int index, const char* listName);
  engine::GameObject* entry(const engine::ObjectRef& ref, const char* fieldName);
  // One line per field, the first time it falls short.
  void reportOnce(const std::string& field, const std::string& what);

  std::set<std::string> reported_;  // fields already reported
};

}  // namespace levelplay
