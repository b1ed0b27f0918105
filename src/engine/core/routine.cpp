#include "engine/core/routine.h"

#include "engine/core/routine_scheduler.h"

namespace engine {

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
