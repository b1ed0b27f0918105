/*
 * Measures what 10,000 small objects cost the engine in time and heap memory. Each benchmark
 * builds its own type registry and world, so no state passes between them. The frame benchmark
 * times whole world steps, and the virtual-call loop gives the floor to compare it with; the
 * routine benchmark times only the resume pass. The timed ones do their setup before the measuring
 * loop, while the memory one rebuilds its world in each iteration.
 */
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace {

constexpr int kCount = 10000;

struct Ticker : engine::Behaviour {
  int ticks = 0;
  void update() override { ++ticks; }
};

struct Looper : engine::Behaviour {
  int steps = 0;
  engine::Routine loop() {
    for (;;) {
      // The wait comes before the count, so running up to the first wait adds nothing and steps
      // counts resumptions.
      co_await engine::NextFrame{};
      ++steps;
    }
  }
};

// One frame of the engine with 10,000 trivial behaviours on 10,000 objects.
void BM_FrameOfTrivialBehaviours(benchmark::State& state) {
  engine::TypeRegistry reg;
  reg.add<Ticker>("Ticker");
  engine::World world(reg);
  for (int i = 0; i < kCount; ++i) world.createObject("o").addBehaviour<Ticker>();
  world.step(1.0 / 60);
  for (auto _ : state) world.step(1.0 / 60);
  // Rate plus invert gives seconds per update, not a plain number of nanoseconds: a 50 us frame
  // over 10,000 behaviours is 5e-9, printed as 5n.
  state.counters["ns_per_behaviour"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOfTrivialBehaviours)->Unit(benchmark::kMicrosecond);

// The baseline: a plain loop of virtual calls over the same behaviours.
void BM_PlainVirtualLoop(benchmark::State& state) {
  engine::TypeRegistry reg;
  reg.add<Ticker>("Ticker");
  engine::World world(reg);
  std::vector<engine::Behaviour*> list;
  for (int i = 0; i < kCount; ++i) list.push_back(&world.createObject("o").addBehaviour<Ticker>());
  for (auto _ : state) {
    for (engine::Behaviour* b : list) b->update();
    // Makes the compiler treat the tick counts as read, so it cannot fold or drop the updates.
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_behaviour"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

// 10,000 routines that each wait one frame, resumed in one frame.
void BM_ResumeWaitingRoutines(benchmark::State& state) {
  engine::TypeRegistry reg;
  reg.add<Looper>("Looper");
  engine::World world(reg);
  for (int i = 0; i < kCount; ++i) {
    auto& l = world.createObject("r").addBehaviour<Looper>();
    l.startRoutine(l.loop());
  }
  world.step(1.0 / 60);
  // No full step runs here, so the frame number is advanced by hand for routines waiting on the
  // next frame.
  for (auto _ : state) world.routines().resumeDue(), ++world.time().frame;
  state.counters["ns_per_routine"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCount,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumeWaitingRoutines)->Unit(benchmark::kMicrosecond);

// Heap bytes held by one empty scene object (no behaviours).
void BM_MemoryPerEmptyObject(benchmark::State& state) {
  for (auto _ : state) {
    engine::TypeRegistry reg;
    auto world = std::make_unique<engine::World>(reg);
    // Read after the world exists, so its own allocations are left out of the difference.
    const auto before = mallinfo2().uordblks;
    for (int i = 0; i < kCount; ++i) world->createObject("object");
    const auto after = mallinfo2().uordblks;
    // Each iteration overwrites the counter, so the last one's figure is reported.
    state.counters["bytes_per_object"] = static_cast<double>(after - before) / kCount;
  }
}
BENCHMARK(BM_MemoryPerEmptyObject)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
