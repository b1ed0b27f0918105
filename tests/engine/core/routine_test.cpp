#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "support/test_world.h"

using engine::World;
using Journal = std::vector<std::string>;

namespace {

struct Sequencer : engine::Behaviour {
  Journal* journal = nullptr;
  void note(const std::string& s) { journal->push_back(s); }

  engine::Routine gameWait(double s, std::string name) {
    note(name + ":begin");
    co_await engine::WaitGameSeconds{s};
    note(name + ":end");
  }
  engine::Routine realWait(double s, std::string name) {
    note(name + ":begin");
    co_await engine::WaitRealSeconds{s};
    note(name + ":end");
  }
  // Out of line: a compiler that sees a routine's whole life may put its frame on the stack, and the
  // frame-reuse test below is about frames that come from the heap.
  [[gnu::noinline]] engine::Routine frameWait(std::string name) {
    note(name + ":begin");
    co_await engine::NextFrame{};
    note(name + ":end");
  }
  // Waits for a routine of another behaviour.
  engine::Routine awaitOther(Sequencer* other, double s) {
    note("outer:begin");
    co_await other->startRoutine(other->gameWait(s, "inner"));
    note("outer:end");
  }
  engine::Routine deactivateSelfMidway() {
    note("self:before");
    gameObject().setActive(false);
    note("self:still-runs");
    co_await engine::NextFrame{};
    note("self:never");
  }
};

struct Routines : ::testing::Test {
  Journal journal;  // outlives the world, whose end still writes to it
  testsupport::TestWorld world;
  void SetUp() override { world.registry.add<Sequencer>("Sequencer"); }
  Sequencer& make(const std::string& name) {
    auto& s = world->createObject(name).addBehaviour<Sequencer>();
    s.journal = &journal;
    return s;
  }
  bool has(const std::string& e) const { return std::find(journal.begin(), journal.end(), e) != journal.end(); }
  // Steps until `entry` shows; returns the real time it took, or -1.
  double realSecondsUntil(const std::string& entry, double dt, double limit) {
    const double t0 = world->time().realTime;
    while (world->time().realTime - t0 < limit) {
      world->step(dt);
      if (has(entry)) return world->time().realTime - t0;
    }
    return -1;
  }
};

// A routine started again and again (a walker's pause at every corner) takes the frame the last one of
// its size left, not a new allocation.
TEST_F(Routines, TheNextRoutineOfASizeTakesTheFrameAnEndedOneLeft) {
  Sequencer& s = make("S");
  engine::Routine::Handle first = s.frameWait("a").release();
  void* const at = first.address();
  first.destroy();
  // Other allocations of every size in between would take the block back from the heap.
  std::vector<std::unique_ptr<char[]>> others;
  for (std::size_t size = 16; size <= 2048; size += 16) others.push_back(std::make_unique<char[]>(size));
  engine::Routine::Handle second = s.frameWait("b").release();
  EXPECT_EQ(second.address(), at);
  engine::Routine::Handle third = s.frameWait("c").release();
  EXPECT_NE(third.address(), at) << "a frame in use is never handed out twice";
  second.destroy();
  third.destroy();
}

TEST_F(Routines, GameSecondWaitsStretchWithTheTimeScale) {
  struct Case {
    double scale;
    double expectedReal;  // -1: never within the limit
  };
  for (Case c : {Case{1.0, 2.0}, Case{0.3, 2.0 / 0.3}, Case{0.0, -1}}) {
    SCOPED_TRACE(c.scale);
    journal.clear();
    world->time().timeScale = c.scale;
    Sequencer& s = make("S");
    s.startRoutine(s.gameWait(2.0, "g"));
    s.startRoutine(s.realWait(1.0, "r"));
    const double took = realSecondsUntil("g:end", 0.01, 10.0);
    if (c.expectedReal < 0) {
      EXPECT_EQ(took, -1);
      EXPECT_TRUE(has("r:end")) << "a real-second wait still ends at time scale 0";
    } else {
      EXPECT_NEAR(took, c.expectedReal, 0.011);
    }
    world->destroy(s.gameObject());
    world->step(0.01);
  }
}

TEST_F(Routines, FirstStepRunsAtOnceAlsoWhenStartedFromAnotherRoutine) {
  Sequencer& a = make("A");
  Sequencer& b = make("B");
  a.startRoutine(a.awaitOther(&b, 0.5));
  EXPECT_EQ(journal, (Journal{"outer:begin", "inner:begin"}));
  realSecondsUntil("outer:end", 0.1, 2.0);
  EXPECT_EQ(journal, (Journal{"outer:begin", "inner:begin", "inner:end", "outer:end"}));
}

TEST_F(Routines, OneFrameWaitResumesInTheNextFrameOnly) {
  Sequencer& s = make("S");
  world->step(0.016);
  s.startRoutine(s.frameWait("f"));
  EXPECT_FALSE(has("f:end"));
  world->step(0.016);
  EXPECT_TRUE(has("f:end"));
}

TEST_F(Routines, DeactivatingTheObjectEndsItsRoutinesAfterTheCurrentStep) {
  Sequencer& s = make("S");
  s.startRoutine(s.deactivateSelfMidway());
  world->step(0.016);
  world->step(0.016);
  EXPECT_EQ(journal, (Journal{"self:before", "self:still-runs"}));
  EXPECT_EQ(world->routines().count(), 0u);
}

enum class Kill { None, BeforeStart, DuringWait, AfterEnd };
enum class How { Destroy, Deactivate };

struct LifetimeCase {
  const char* name;
  double scale;
  double dt;
  Kill when;
  How how;
  bool nested;  // the routine awaits another behaviour's routine, and that owner is the one killed
};

class RoutineLifetimes : public Routines, public ::testing::WithParamInterface<LifetimeCase> {};

TEST_P(RoutineLifetimes, EndsOrIsCancelledAndNeverHangs) {
  const LifetimeCase c = GetParam();
  world->time().timeScale = c.scale;
  Sequencer& outer = make("Outer");
  Sequencer& inner = make("Inner");
  Sequencer& victim = c.nested ? inner : outer;
  auto kill = [&] {
    if (c.how == How::Destroy)
      world->destroy(victim.gameObject());
    else
      victim.gameObject().setActive(false);
  };
  // Killed before the start: the destruction is still pending, or the object is inactive.
  if (c.when == Kill::BeforeStart) kill();
  if (c.nested)
    outer.startRoutine(outer.awaitOther(&inner, 1.0));
  else
    outer.startRoutine(outer.gameWait(1.0, "w"));
  world->step(c.dt);
  if (c.when == Kill::DuringWait) kill();
  for (int i = 0; i < 400; ++i) world->step(c.dt);
  if (c.when == Kill::AfterEnd) {
    kill();
    world->step(c.dt);
  }
  const bool frozen = c.scale == 0.0 && c.when != Kill::DuringWait && c.when != Kill::BeforeStart;
  if (frozen) {
    // Still waiting for game time that does not pass; the world's end frees it.
    EXPECT_GE(world->routines().count(), 1u);
  } else {
    EXPECT_EQ(world->routines().count(), 0u);
  }
  if (c.nested && c.when == Kill::DuringWait) {
    EXPECT_TRUE(has("outer:end")) << "the waiter goes on";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoutineLifetimes,
    ::testing::Values(LifetimeCase{"plain", 1, 1.0 / 60, Kill::None, How::Destroy, false},
                      LifetimeCase{"frozen", 0, 1.0 / 60, Kill::None, How::Destroy, false},
                      LifetimeCase{"zeroFrameTime", 1, 0.0, Kill::DuringWait, How::Destroy, false},
                      LifetimeCase{"hugeFrameTime", 1, 1e6, Kill::None, How::Destroy, false},
                      LifetimeCase{"destroyedBefore", 1, 1.0 / 60, Kill::BeforeStart, How::Destroy, false},
                      LifetimeCase{"deactivatedBefore", 1, 1.0 / 60, Kill::BeforeStart, How::Deactivate, false},
                      LifetimeCase{"destroyedDuring", 1, 1.0 / 60, Kill::DuringWait, How::Destroy, false},
                      LifetimeCase{"deactivatedDuring", 1, 1.0 / 60, Kill::DuringWait, How::Deactivate, false},
                      LifetimeCase{"destroyedDuringFrozen", 0, 1.0 / 60, Kill::DuringWait, How::Destroy, false},
                      LifetimeCase{"destroyedAfter", 1, 1.0 / 60, Kill::AfterEnd, How::Destroy, false},
                      LifetimeCase{"deactivatedAfter", 1, 1.0 / 60, Kill::AfterEnd, How::Deactivate, false},
                      LifetimeCase{"awaitedOwnerDestroyed", 1, 1.0 / 60, Kill::DuringWait, How::Destroy, true},
                      LifetimeCase{"awaitedOwnerDeactivated", 0, 1.0 / 60, Kill::DuringWait, How::Deactivate, true},
                      LifetimeCase{"awaitedOwnerHuge", 1, 1e6, Kill::DuringWait, How::Destroy, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
