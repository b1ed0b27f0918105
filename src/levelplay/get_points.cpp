/*
 * Turns the vehicle's contacts into visible reactions. Trigger contacts take a pickup or swap a
 * prop for its knocked-over copy, solid collisions give balls and bottles their effect, and
 * update() separately schedules the removal of tagged objects. The effects are scene objects that
 * the reactions share: each reaction moves or switches them on and then starts off(), which
 * switches them off after a wait. References set in the scene are reached through entry(), so a
 * missing one skips its step.
 */
#include "levelplay/get_points.h"

#include <array>
#include <string_view>

#include "engine/core/world.h"

namespace levelplay {

namespace {
constexpr const char* kPickupTag = "point";
constexpr const char* kFootballTag = "football";
constexpr const char* kBottleTag = "bottle";
constexpr const char* kDestroyTag = "destroy";
constexpr const char* kSpentTag = "Untagged";
constexpr double kDestroyDelay = 2.0;
// Game seconds that off() waits before it hides the effects.
constexpr float kEffectHide = 1.0f;
constexpr float kPickupRise = 0.3f;
constexpr float kPropRise = 0.2f;

// The knocked-over template of each prop kind sits at this index of `itemprops`.
constexpr std::array<std::string_view, GetPoints::kPropKinds> kPropTags = {
    "speed10",  "speed20", "barrier2", "billboard3", "folding1", "billboard2", "billboard1",
    "folding5", "Cart1",   "bench1",   "booth2",     "booth1",   "warning",    "detour"};
}  // namespace

// The tag must match exactly: "speed10" gives 0 and "detour" gives 13, the last index.
int GetPoints::propIndex(const std::string& tag) {
  for (std::size_t k = 0; k < kPropTags.size(); ++k)
    if (kPropTags[k] == tag) return static_cast<int>(k);
  return -1;
}

void GetPoints::update() {
  // Only the object this search returns is scheduled in a frame.
  engine::GameObject* doomed = world().findWithTag(kDestroyTag);
  DestroyObj = engine::refOf(doomed);
  // Asked again every frame; the earliest request stands, so it goes two seconds after it was first seen.
  if (doomed) world().destroy(*doomed, kDestroyDelay);
}

void GetPoints::onTriggerEnter(const engine::ContactInfo& contact) {
  engine::GameObject* other = contact.other;
  // Two colliders of the vehicle can enter in one step; the object already taken must not react twice.
  if (!other || other->destroyPending() || !other->activeInHierarchy()) return;
  // The pickup tag is not among the prop tags, so at most one of the two reactions runs for a
  // contact.
  if (other->compareTag(kPickupTag)) takePickup(*other);
  if (const int index = propIndex(other->tag()); index >= 0) knockOver(*other, index);
}

void GetPoints::onCollisionEnter(const engine::ContactInfo& contact) {
  engine::GameObject* other = contact.other;
  if (!other || other->destroyPending()) return;
  if (other->compareTag(kFootballTag)) hitOnce(*other, foot, "foot");
  if (other->compareTag(kBottleTag)) hitOnce(*other, tri, "tri");
}

// The pickup is deactivated, not destroyed; the activeInHierarchy() test in onTriggerEnter() then
// turns away a second contact with it.
void GetPoints::takePickup(engine::GameObject& pickup) {
  const glm::vec3 at = pickup.transform().position();
  engine::setActiveIfSet(entry(tri, "tri"), true);
  if (engine::GameObject* left = entry(prefab, "prefab")) {
    // The template itself is moved to the spot as well, and the copy keeps the template's
    // rotation, not the pickup's.
    left->transform().setPosition(at);
    placeCopy(*left, at, left->transform().rotation());
  }
  pickup.setActive(false);
  drawEffect();
  showAt(at, kPickupRise);
  startRoutine(off());
}

void GetPoints::knockOver(engine::GameObject& prop, int index) {
  // The pose is copied out before the prop is given up for destruction, because the replacement
  // has to stand exactly where the prop stood.
  const glm::vec3 at = prop.transform().position();
  const glm::quat rotation = prop.transform().rotation();
  world().destroy(prop);
  if (engine::GameObject* knocked = entry(itemprops, index, "itemprops")) {
    // Unlike a pickup's copy, this one takes the rotation of the object it replaces.
    placeCopy(*knocked, at, rotation);
  }
  if (engine::GameObject* dust = entry(itemparticles, i, "itemparticles")) {
    dust->transform().setLocalPosition({at.x, at.y + kPropRise, at.z});
    dust->setActive(true);
  }
  startRoutine(off());
}

// Works once per object because the tag is replaced at the end: the next collision no longer
// matches "football" or "bottle". The object itself stays in the scene.
void GetPoints::hitOnce(engine::GameObject& thing, const engine::ObjectRef& effect, const char* effectName) {
  engine::setActiveIfSet(entry(effect, effectName), true);
  drawEffect();
  showAt(thing.transform().position(), kPickupRise);
  thing.setTag(kSpentTag);
  startRoutine(off());
}

void GetPoints::showAt(const glm::vec3& at, float rise) {
  if (engine::GameObject* effect = entry(particles, x, "particles")) {
    effect->transform().setLocalPosition({at.x, at.y + rise, at.z});
    effect->setActive(true);
  }
}

void GetPoints::placeCopy(const engine::GameObject& original, const glm::vec3& at, const glm::quat& rotation) {
  // Placed before it joins the scene, so whatever starts on activation (an effect's burst) starts there.
  auto copy = world().cloneDetached(original);
  // The copy has no parent yet and joins at the scene's root, so its local pose is its world pose.
  copy->transform().setLocalPosition(at);
  copy->transform().setLocalRotation(rotation);
  world().attach(std::move(copy));
}

// The upper bound is exclusive, so the draw gives 0 to 4.
void GetPoints::drawEffect() { i = world().random().range(0, kEffectDraws); }

engine::Routine GetPoints::off() {
  co_await engine::WaitGameSeconds{kEffectHide};
  engine::setActiveIfSet(entry(foot, "foot"), false);
  engine::setActiveIfSet(entry(tri, "tri"), false);
  engine::setActiveIfSet(entry(itemparticles, i, "itemparticles"), false);
  engine::setActiveIfSet(entry(particles, x, "particles"), false);
}

// Null comes back both for an index outside the list and for an entry inside it whose object is
// not there; the two share one log message.
engine::GameObject* GetPoints::entry(const std::vector<engine::ObjectRef>& list, int index, const char* listName) {
  if (index >= 0 && static_cast<std::size_t>(index) < list.size())
    if (engine::GameObject* o = list[static_cast<std::size_t>(index)].get()) return o;
  reportOnce(listName, std::string(listName) + " has no entry " + std::to_string(index) + " (it holds " +
                           std::to_string(list.size()) + "); such steps are skipped");
  return nullptr;
}

engine::GameObject* GetPoints::entry(const engine::ObjectRef& ref, const char* fieldName) {
  if (engine::GameObject* o = ref.get()) return o;
  reportOnce(fieldName, std::string(fieldName) + " is not set; such steps are skipped");
  return nullptr;
}

void GetPoints::reportOnce(const std::string& field, const std::string& what) {
  // insert() reports true only for a new name, so if `itemprops` lacks entry 3 and later entry 7,
  // only entry 3 is logged.
  if (reported_.insert(field).second) world().log().write("GetPoints on " + gameObject().path() + ": " + what);
}

}  // namespace levelplay
