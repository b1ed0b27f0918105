#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "support/test_world.h"

namespace {

using glm::vec3;

void expectNear(vec3 a, vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Math, EulerConventions) {
  struct Case {
    vec3 euler;
    vec3 forwardTo;
  };
  // A positive yaw turns +Z toward +X; a positive pitch tilts +Z down.
  for (auto c : {Case{{0, 90, 0}, {1, 0, 0}}, Case{{0, -90, 0}, {-1, 0, 0}}, Case{{90, 0, 0}, {0, -1, 0}},
                 Case{{0, 180, 0}, {0, 0, -1}}}) {
    expectNear(engine::math::fromEuler(c.euler) * engine::math::kForward, c.forwardTo);
  }
  // Roll, then pitch, then yaw; read back in 0..360.
  for (vec3 e : {vec3{10, 20, 30}, vec3{0, 110, 0}, vec3{350, 270, 5}}) {
    expectNear(engine::math::toEuler(engine::math::fromEuler(e)), e, 1e-3f);
  }
  expectNear(engine::math::toEuler(engine::math::fromEuler({0, -90, 0})), {0, 270, 0}, 1e-3f);
}

TEST(Math, LookAtTurnsForwardTowardThePoint) {
  testsupport::TestWorld w;
  auto& o = w->createObject("Eye");
  o.transform().setPosition({1, 0, 1});
  o.transform().lookAt({4, 0, 1});
  expectNear(o.transform().forward(), {1, 0, 0});
  expectNear(o.transform().up(), {0, 1, 0});
  EXPECT_NEAR(o.transform().eulerAngles().y, 90.0f, 1e-3f);
}

TEST(Math, PositionsCompareBySquaredDistance) {
  EXPECT_TRUE(engine::math::samePosition({1, 2, 3}, {1, 2, 3.000001f}));
  EXPECT_FALSE(engine::math::samePosition({1, 2, 3}, {1, 2, 3.001f}));
  EXPECT_NEAR(engine::math::deltaAngle(350, 10), 20, 1e-5);
}

TEST(TransformTree, WorldPlacementThroughParents) {
  testsupport::TestWorld w;
  auto& parent = w->createObject("P");
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setEulerAngles({0, 90, 0});
  parent.transform().setLocalScale({2, 2, 2});
  auto& child = w->createObject("C", &parent);
  child.transform().setLocalPosition({0, 0, 1});
  expectNear(child.transform().position(), {12, 0, 0});
  child.transform().setPosition({10, 0, -4});
  expectNear(child.transform().localPosition(), {2, 0, 0});
  // Both at once under the turned, scaled parent: the same as setting them one after the other.
  auto& twin = w->createObject("T", &parent);
  const glm::quat turn = engine::math::fromEuler({0, 30, 0});
  twin.transform().setPositionAndRotation({10, 0, -4}, turn);
  expectNear(twin.transform().localPosition(), {2, 0, 0});
  expectNear(twin.transform().forward(), turn * engine::math::kForward);
  // Re-parenting keeps the world placement.
  child.setParent(nullptr);
  expectNear(child.transform().position(), {10, 0, -4});
  EXPECT_EQ(parent.childCount(), 1u) << "only the twin is left";
}

// World matrices, world positions and drawn matrices are cached: every change up the chain (a setter, a new
// parent, a drawn pose set or cleared on an ancestor) must show in the next read.
TEST(TransformTree, CachedMatricesFollowEveryChangeUpTheChain) {
  testsupport::TestWorld w;
  auto& root = w->createObject("R");
  auto& mid = w->createObject("M", &root);
  auto& leaf = w->createObject("L", &mid);
  leaf.transform().setLocalPosition({0, 0, 1});
  auto at = [&] {
    const vec3 position = leaf.transform().position();
    expectNear(vec3(leaf.transform().localToWorld()[3]), position);
    return position;
  };
  auto drawnAt = [&] { return vec3(leaf.transform().drawnToWorld()[3]); };
  expectNear(at(), {0, 0, 1});
  expectNear(drawnAt(), {0, 0, 1});
  root.transform().setLocalPosition({5, 0, 0});
  expectNear(at(), {5, 0, 1});
  mid.transform().setLocalScale({3, 3, 3});
  expectNear(at(), {5, 0, 3});
  expectNear(leaf.transform().inverseTransformPoint({5, 0, 6}), {0, 0, 1});
  mid.transform().setDrawnPose({0, 7, 0}, glm::quat(1, 0, 0, 0));
  expectNear(drawnAt(), {0, 7, 3});
  expectNear(at(), {5, 0, 3});  // the simulated pose is not the drawn one
  mid.transform().clearDrawnPose();
  expectNear(drawnAt(), {5, 0, 3});
  auto& other = w->createObject("O");
  other.transform().setLocalPosition({0, -2, 0});
  mid.setParent(&other, false);
  expectNear(at(), {0, -2, 3});
  expectNear(drawnAt(), {0, -2, 3});
}

// A leaf that nothing watches is not stamped by its ancestors' moves but reads its parent's stamp; one
// that gets a watcher or a child of its own is stamped from then on, and one that leaves its parent keeps
// the stamps it had. In each state a move up the chain shows in the next read and reaches the watchers.
TEST(TransformTree, LeavesFollowTheirAncestorsWhetherStampedOrNot) {
  struct Counter : engine::TransformWatcher {
    int changes = 0;
    void transformChanged() override { ++changes; }
  };
  testsupport::TestWorld w;
  auto& root = w->createObject("R");
  auto& mid = w->createObject("M", &root);
  auto& watched = w->createObject("Watched", &mid);
  auto& parent = w->createObject("Parent", &mid);
  auto& leaving = w->createObject("Leaving", &mid);
  for (auto* o : {&watched, &parent, &leaving}) o->transform().setLocalPosition({0, 0, 1});
  // Read once while they are plain leaves, so that every later read must see past a kept value.
  for (auto* o : {&watched, &parent, &leaving}) expectNear(o->transform().position(), {0, 0, 1});
  Counter counter;
  watched.transform().watch(counter);
  auto& child = w->createObject("Child", &parent);
  child.transform().setLocalPosition({1, 0, 0});
  const std::uint64_t before = leaving.transform().latestChange();
  leaving.setParent(nullptr, true);
  EXPECT_GE(leaving.transform().latestChange(), before) << "stamps never go back";

  root.transform().setLocalPosition({5, 0, 0});
  EXPECT_EQ(counter.changes, 1) << "the watched leaf hears its grandparent move";
  expectNear(watched.transform().position(), {5, 0, 1});
  expectNear(parent.transform().position(), {5, 0, 1});
  expectNear(child.transform().position(), {6, 0, 1});
  expectNear(leaving.transform().position(), {0, 0, 1});  // it left before the move
  mid.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), vec3(0, 1, 0)));
  expectNear(child.transform().position(), {6, 0, -1});
  expectNear(vec3(child.transform().drawnToWorld()[3]), {6, 0, -1});
  watched.transform().unwatch(counter);
  child.setParent(nullptr, true);
  root.transform().setLocalPosition({0, 0, 0});
  expectNear(parent.transform().position(), {1, 0, 0});  // stamped still, with no child left
  expectNear(watched.transform().position(), {1, 0, 0});
  EXPECT_EQ(counter.changes, 2);
}

}  // namespace
