/*
 * Holds an object's placement relative to its parent and works out world and drawn placements when
 * they are read. A setter changes the local values and takes one new stamp from the world, which
 * is sent down the subtree; a cached read recomputes through the parent only when the current
 * stamp differs from the one its value was made for. Unwatched leaves are passed over by the
 * stamping and consult their parent's stamps instead. Joining or leaving a parent and gaining a
 * watcher switch between these two modes, and each switch needs the parent link in place.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/world.h"

namespace engine {

const Transform* Transform::parent() const {
  const GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

glm::vec3 Transform::localEulerAngles() const { return math::toEuler(localRotation_); }
void Transform::setLocalEulerAngles(const glm::vec3& d) { setLocalRotation(math::fromEuler(d)); }

void Transform::touch() { stampMoved(owner_.world().nextTransformStamp()); }

// Every move of every moving thing comes through here, once per object below it that is stamped: kept
// to the stores.
void Transform::stampMoved(std::uint64_t stamp) {
  latest_ = stamp;
  latestDrawn_ = stamp;
  // The stamps are stored first, so a watcher that asks for latestChange() already gets the new
  // one. A watcher must not unwatch itself from transformChanged(): that nulls its nextWatcher_
  // and would end this loop early.
  for (TransformWatcher* w = watchers_; w; w = w->nextWatcher_) w->transformChanged();
  for (Transform* child : pushed_) child->stampMoved(stamp);
}

void Transform::stampDrawn(std::uint64_t stamp) {
  // Leaves latest_ and the watchers alone: the simulated pose has not moved, so its cached values
  // stay valid.
  latestDrawn_ = stamp;
  for (Transform* child : pushed_) child->stampDrawn(stamp);
}

// Needs a parent; the callers ask only while pulls_ is set, which a root never has.
const Transform& Transform::parentStamps() const { return owner_.parent()->transform(); }

void Transform::joinedParent() {
  Transform& parent = owner_.parent()->transform();
  // A pulling child looks just one level up, so its parent must be stamped itself. If both pulled,
  // a move of the grandparent would reach neither.
  parent.stopPulling();
  if (owner_.children().empty() && !watchers_) {
    pulls_ = true;
  } else {
    parent.pushed_.push_back(this);
  }
}

void Transform::leavingParent() {
  Transform& parent = owner_.parent()->transform();
  if (pulls_) {
    // Takes over the parent's stamps while they can still be reached. With 3 here and 8 in the
    // parent, this keeps 8; falling back to 3 would make a later read mistake old values for
    // current ones.
    latest_ = latestChange();
    latestDrawn_ = latestDrawnChange();
    pulls_ = false;
  } else {
    std::erase(parent.pushed_, this);
  }
}

// Once stamped, it stays so (also when it loses its children or watchers): only joining a parent makes a
// transform read its parent's stamps.
void Transform::stopPulling() {
  if (!pulls_) return;
  latest_ = latestChange();
  latestDrawn_ = latestDrawnChange();
  pulls_ = false;
  // From here on the parent's moves arrive only through this list.
  owner_.parent()->transform().pushed_.push_back(this);
}

void Transform::watch(TransformWatcher& w) {
  stopPulling();  // it must hear of its ancestors' moves
  w.nextWatcher_ = watchers_;
  watchers_ = &w;
}

void Transform::unwatch(TransformWatcher& w) {
  // Walks the links rather than the watchers, so removing the first needs no special case. A
  // watcher that is not in the list changes nothing.
  for (TransformWatcher** at = &watchers_; *at; at = &(*at)->nextWatcher_) {
    if (*at != &w) continue;
    *at = w.nextWatcher_;
    w.nextWatcher_ = nullptr;
    return;
  }
}

glm::mat4 Transform::localMatrix() const {
  // Applied to a point from right to left: scale, rotation, translation. With scale 2, a 90 degree
  // turn about +Y and position (5, 0, 0), the point (1, 0, 0) goes to (2, 0, 0), then (0, 0, -2),
  // then (5, 0, -2).
  glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

const glm::mat4& Transform::localToWorld() const {
  const std::uint64_t now = latestChange();
  if (worldFor_ != now) {
    const Transform* p = parent();
    world_ = p ? p->localToWorld() * localMatrix() : localMatrix();
    worldFor_ = now;
  }
  return world_;
}

const glm::mat4& Transform::worldToLocal() const {
  const std::uint64_t now = latestChange();
  if (worldInverseFor_ != now) {
    worldInverse_ = glm::inverse(localToWorld());
    worldInverseFor_ = now;
  }
  return worldInverse_;
}

void Transform::setDrawnPose(const glm::vec3& worldPosition, const glm::quat& worldRotation) {
  hasDrawn_ = true;
  drawnPosition_ = worldPosition;
  drawnRotation_ = glm::normalize(worldRotation);
  // Remembers the simulated stamp, which stampDrawn() does not alter, so the pose still holds
  // afterwards. If this is 7 and the drawn stamp becomes 9, a later move stamped 10 makes
  // drawnHolds() false.
  drawnFor_ = latestChange();
  stampDrawn(owner_.world().nextTransformStamp());
}

void Transform::clearDrawnPose() {
  if (!hasDrawn_) return;
  hasDrawn_ = false;
  stampDrawn(owner_.world().nextTransformStamp());
}

const glm::mat4& Transform::drawnToWorld() const {
  const std::uint64_t now = latestDrawnChange();
  if (drawnWorldFor_ == now) return drawnWorld_;
  drawnWorldFor_ = now;
  if (drawnHolds()) {
    // The drawn pose is already in world space, so the parent's matrix is left out; only the scale
    // still comes from the hierarchy.
    const glm::mat4 m = glm::translate(glm::mat4(1.0f), drawnPosition_) * glm::mat4_cast(drawnRotation_);
    drawnWorld_ = glm::scale(m, lossyScale());
  } else {
    const Transform* p = parent();
    // Goes through the parent's drawn matrix, so parts follow a body that is drawn away from its
    // simulated place.
    drawnWorld_ = p ? p->drawnToWorld() * localMatrix() : localMatrix();
  }
  return drawnWorld_;
}

glm::vec3 Transform::drawnPosition() const {
  if (drawnHolds()) return drawnPosition_;
  const Transform* p = parent();
  return p ? glm::vec3(p->drawnToWorld() * glm::vec4(localPosition_, 1.0f)) : localPosition_;
}

glm::quat Transform::drawnRotation() const {
  if (drawnHolds()) return drawnRotation_;
  const Transform* p = parent();
  return p ? p->drawnRotation() * localRotation_ : localRotation_;
}

// Kept by stamp like the matrices: what stands still (route points, stops, waypoints) is read by moving
// things every frame, and a moving thing reads its own position several times a frame.
glm::vec3 Transform::position() const {
  const std::uint64_t now = latestChange();
  if (positionFor_ != now) {
    const Transform* p = parent();
    worldPosition_ = p ? p->transformPoint(localPosition_) : localPosition_;
    positionFor_ = now;
  }
  return worldPosition_;
}

glm::quat Transform::rotation() const {
  const std::uint64_t now = latestChange();
  if (rotationFor_ != now) {
    const Transform* p = parent();
    worldRotation_ = p ? p->rotation() * localRotation_ : localRotation_;
    rotationFor_ = now;
  }
  return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
  // Multiplies axis by axis and ignores rotation: (2, 1, 1) over (1, 3, 1) gives (2, 3, 1). Under
  // a turned, unevenly scaled parent this is only an approximation.
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const glm::vec3& world) {
  const Transform* p = parent();
  // Inverts the parent's matrix, so no axis of the parent's world scale may be zero.
  setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void Transform::setRotation(const glm::quat& world) {
  const Transform* p = parent();
  // Removes the parent's turn from the left, so that rotation() gives `world` back: 120 degrees
  // under a parent turned 90 about the same axis leaves 30.
  setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::setPositionAndRotation(const glm::vec3& world, const glm::quat& worldRotation) {
  if (const Transform* p = parent()) {
    // Written past the setters to stamp only once, which is why the rotation is normalized here.
    localPosition_ = p->inverseTransformPoint(world);
    localRotation_ = glm::normalize(glm::inverse(p->rotation()) * worldRotation);
  } else {
    localPosition_ = world;
    localRotation_ = glm::normalize(worldRotation);
  }
  touch();
}

glm::vec3 Transform::eulerAngles() const { return math::toEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& d) { setRotation(math::fromEuler(d)); }

glm::vec3 Transform::forward() const { return rotation() * math::kForward; }
glm::vec3 Transform::right() const { return rotation() * math::kRight; }
glm::vec3 Transform::up() const { return rotation() * math::kUp; }

void Transform::lookAt(const glm::vec3& worldPoint, const glm::vec3& up) {
  const glm::vec3 dir = worldPoint - position();
  // Compares the squared length, so points nearer than about 1e-6 give no direction and leave the
  // rotation as it is.
  if (glm::dot(dir, dir) < 1e-12f) return;
  glm::vec3 u = up;
  // Looking along `up` (a camera straight above its target): keep the current heading as the screen's up.
  if (std::abs(glm::dot(glm::normalize(dir), glm::normalize(up))) > 0.9999f) {
    u = this->up();
    // Forward is at right angles to the object's up, so it can't be parallel to `dir` too. An
    // unrotated object looking straight down ends up with (0, 0, 1) here.
    if (std::abs(glm::dot(glm::normalize(dir), u)) > 0.9999f) u = forward();
  }
  setRotation(math::lookRotation(dir, u));
}

void Transform::rotate(const glm::vec3& localDegrees) {
  // Multiplying on the right turns about the object's own axes; on the left it would be the
  // parent's.
  setLocalRotation(localRotation_ * math::fromEuler(localDegrees));
}

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

}  // namespace engine
