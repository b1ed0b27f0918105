#pragma once
#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {

class GameObject;

// Something that must hear at once when a transform's placement changes (its own move, or an ancestor's):
// the physics world lists the colliders and bodies that moved instead of checking every one each step.
// Watchers link into the transform's own list, so watching allocates nothing.
class TransformWatcher {
 public:
  // Called on every change (several a frame for one move): keep it to noting the change.
  virtual void transformChanged() = 0;

 protected:
  ~TransformWatcher() = default;

 private:
  friend class Transform;
  TransformWatcher* nextWatcher_ = nullptr;
};

// Local placement of a scene object against its parent; world values are derived on demand.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void setLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    touch();
  }
  void setLocalRotation(const glm::quat& q) {
    localRotation_ = glm::normalize(q);
    touch();
  }
  void setLocalScale(const glm::vec3& s) {
    localScale_ = s;
    touch();
  }
  glm::vec3 localEulerAngles() const;
  void setLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 position() const;
  glm::quat rotation() const;
  glm::vec3 lossyScale() const;
  void setPosition(const glm::vec3& world);
  void setRotation(const glm::quat& world);
  // Both at once: one change stamped down the subtree instead of two.
  void setPositionAndRotation(const glm::vec3& world, const glm::quat& worldRotation);
  glm::vec3 eulerAngles() const;
  void setEulerAngles(const glm::vec3& degrees);

  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;

  // Turns +Z toward the point, +Y as up.
  void lookAt(const glm::vec3& worldPoint, const glm::vec3& up = {0, 1, 0});
  void translate(const glm::vec3& worldDelta) { setPosition(position() + worldDelta); }
  // Rotates by Euler degrees about the object's own axes.
  void rotate(const glm::vec3& localDegrees);

  glm::mat4 localMatrix() const;
  // Cached until this transform or one of its ancestors changes.
  const glm::mat4& localToWorld() const;
  const glm::mat4& worldToLocal() const;
  glm::vec3 transformPoint(const glm::vec3& local) const;
  glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 transformDirection(const glm::vec3& local) const { return rotation() * local; }

  // The pose rendering draws, which may trail the simulated one: a body moved by fixed physics steps is
  // drawn blended between its last two steps so it moves smoothly at any frame rate. Game rules read the
  // simulated pose above; only rendering and cameras read these. The drawn pose holds only while the
  // object and what it hangs from stay where they were when the pose was set (code that moves either wins
  // at once).
  void setDrawnPose(const glm::vec3& worldPosition, const glm::quat& worldRotation);
  void clearDrawnPose();
  const glm::mat4& drawnToWorld() const;
  glm::vec3 drawnPosition() const;
  glm::quat drawnRotation() const;

  GameObject& gameObject() const { return owner_; }

  // The latest change stamp of this transform and its ancestors: unchanged means the world placement is
  // unchanged, so a caller can skip recomputing it. Stamps come from one counter per world; a change is
  // stamped down the subtree when it is made, so reading one costs nothing however deep the object is.
  // A leaf that nothing watches is not stamped: it reads its parent's stamp instead (most of what moves
  // is such parts: a car's panels and lights, a figure's limbs).
  std::uint64_t latestChange() const { return pulls_ ? std::max(latest_, parentStamps().latest_) : latest_; }
  // The same, counting changes of drawn poses too: unchanged means drawnToWorld() is unchanged.
  std::uint64_t latestDrawnChange() const {
    return pulls_ ? std::max(latestDrawn_, parentStamps().latestDrawn_) : latestDrawn_;
  }
  // Marks a change that moves this object and its subtree without a setter (a new parent).
  void touch();

  // `w` hears of every change from now until it stops watching (it must stop before it goes).
  void watch(TransformWatcher& w);
  void unwatch(TransformWatcher& w);

  // Kept by GameObject as the tree changes: this object was put under a parent, or is about to leave it.
  void joinedParent();
  void leavingParent();
  // The object is going with all its children.
  void childrenGone() { pushed_.clear(); }

 private:
  const Transform& parentStamps() const;
  // From reading the parent's stamps to being stamped by it (it gets a child or a watcher).
  void stopPulling();
  const Transform* parent() const;
  // A drawn pose holds until the object or anything above it moves.
  bool drawnHolds() const { return hasDrawn_ && latestChange() == drawnFor_; }

  // Stamps each transform of the subtree with `stamp` (the newest there is, so it is also the latest):
  // a move tells the watchers and stamps both; a drawn pose stamps only what rendering reads.
  void stampMoved(std::uint64_t stamp);
  void stampDrawn(std::uint64_t stamp);

  // In the order of use: a move of something above stamps every transform below it, and moving things
  // read their pose each frame, so the stamps, the local pose and the kept world pose come first, the
  // matrices after.
  GameObject& owner_;
  TransformWatcher* watchers_ = nullptr;
  std::uint64_t latest_ = 0;        // newest change of this transform or an ancestor
  std::uint64_t latestDrawn_ = 0;   // the same, drawn poses included
  std::vector<Transform*> pushed_;  // the children it stamps: those with children or watchers of their own
  bool pulls_ = false;              // a leaf, not stamped: its parent's stamps count as its own
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  // Derived values and the change stamp they were made for (none yet: the largest stamp).
  mutable glm::vec3 worldPosition_{0.0f};
  mutable std::uint64_t positionFor_ = ~0ull;
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable std::uint64_t rotationFor_ = ~0ull, worldFor_ = ~0ull, worldInverseFor_ = ~0ull, drawnWorldFor_ = ~0ull;
  mutable glm::mat4 world_{1.0f}, worldInverse_{1.0f}, drawnWorld_{1.0f};
  bool hasDrawn_ = false;
  glm::vec3 drawnPosition_{0.0f};
  glm::quat drawnRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  std::uint64_t drawnFor_ = 0;  // the change stamp the drawn pose was set at
};

}  // namespace engine
