#include "engine/core/routine.h"

#include "engine/core/routine_scheduler.h"

namespace engine {

namespace {
// Frame sizes rounded up to a grain; larger frames than the last class go to the heap as they come.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 16;

// Ended frames, one list per size class, linked through their first bytes. Trivially destructible, so it
// stays readable while the thread's other objects are destroyed: a frame that ends after the lists were
// released goes back to the heap.
struct FreeFrames {
  void* heads[kFrameClasses];
  bool released;
};
thread_local FreeFrames freeFrames{};

struct ReleaseFrames {
  ~ReleaseFrames() {
    for (void*& head : freeFrames.heads)
      while (head) {
        void* next = *static_cast<void**>(head);
        ::operator delete(head);
        head = next;
      }
    freeFrames.released = true;
  }
};

std::size_t frameClass(std::size_t size) { return (size + kFrameGrain - 1) / kFrameGrain - 1; }
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  static thread_local ReleaseFrames release;  // made on a thread's first frame, frees its lists at its end
  (void)release;
  const std::size_t c = frameClass(size);
  if (c >= kFrameClasses || freeFrames.released) return ::operator new(size);
  if (void* frame = freeFrames.heads[c]) {
    freeFrames.heads[c] = *static_cast<void**>(frame);
    return frame;
  }
  return ::operator new((c + 1) * kFrameGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t c = frameClass(size);
  if (c >= kFrameClasses || freeFrames.released) {
    ::operator delete(frame);
    return;
  }
  *static_cast<void**>(frame) = freeFrames.heads[c];
  freeFrames.heads[c] = frame;
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

bool RoutineRef::running() const { return scheduler && scheduler->running(id); }

void RoutineRef::await_suspend(Routine::Handle waiter) const noexcept {
  auto& p = waiter.promise();
  p.wait = WaitKind::Routine;
  p.awaited = id;
}

void WaitGameSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  const auto& t = p.scheduler->time();
  p.wait = WaitKind::GameSeconds;
  p.until = t.gameTime + seconds;
  p.notBeforeFrame = t.frame + 1;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  const auto& t = p.scheduler->time();
  p.wait = WaitKind::RealSeconds;
  p.until = t.realTime + seconds;
  p.notBeforeFrame = t.frame + 1;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  auto& p = h.promise();
  p.wait = WaitKind::NextFrame;
  p.notBeforeFrame = p.scheduler->time().frame + 1;
}

}  // namespace engine
