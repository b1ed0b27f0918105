#include "engine/core/routine_scheduler.h"

#include <vector>

namespace engine {

RoutineScheduler::~RoutineScheduler() {
  for (auto& [id, e] : entries_) e.handle.destroy();
}

RoutineRef RoutineScheduler::start(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  const std::uint64_t id = nextId_++;
  h.promise().scheduler = this;
  h.promise().id = id;
  entries_.emplace(id, Entry{h, &owner});
  byOwner_[&owner].push_back(id);
  step(id);
  return {this, id};
}

bool RoutineScheduler::running(std::uint64_t id) const {
  auto it = entries_.find(id);
  return it != entries_.end() && !it->second.handle.promise().finished && !it->second.handle.promise().cancelled;
}

bool RoutineScheduler::due(const Routine::promise_type& p) const {
  if (p.finished || p.cancelled) return false;
  switch (p.wait) {
    case WaitKind::None:
      return true;
    case WaitKind::NextFrame:
      return time_.frame >= p.notBeforeFrame;
    case WaitKind::GameSeconds:
      return time_.frame >= p.notBeforeFrame && time_.gameTime >= p.until;
    case WaitKind::RealSeconds:
      return time_.frame >= p.notBeforeFrame && time_.realTime >= p.until;
    case WaitKind::Routine:
      return !running(p.awaited);
  }
  return false;
}

void RoutineScheduler::step(std::uint64_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end() || it->second.executing) return;
  Entry& e = it->second;
  auto& p = e.handle.promise();
  p.wait = WaitKind::None;
  e.executing = true;
  e.handle.resume();
  // The step may have ended other routines; look the entry up again.
  it = entries_.find(id);
  if (it == entries_.end()) return;
  it->second.executing = false;
  if (p.error) {
    auto err = p.error;
    p.error = nullptr;
    try {
      std::rethrow_exception(err);
    } catch (const std::exception& ex) {
      report_(*it->second.owner, ex.what());
    } catch (...) {
      report_(*it->second.owner, "unknown error");
    }
    p.cancelled = true;
  }
  if (p.finished || p.cancelled) finish(id);
}

void RoutineScheduler::finish(std::uint64_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end() || it->second.executing) return;
  it->second.handle.destroy();
  auto owned = byOwner_.find(it->second.owner);
  if (owned != byOwner_.end()) {
    std::erase(owned->second, id);
    if (owned->second.empty()) byOwner_.erase(owned);
  }
  entries_.erase(it);
}

void RoutineScheduler::cancel(std::uint64_t id) {
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  it->second.handle.promise().cancelled = true;
  // A routine that cancels itself runs on to its next wait; the scheduler frees it afterwards.
  if (!it->second.executing) finish(id);
}

void RoutineScheduler::cancelAll(Behaviour& owner) {
  auto owned = byOwner_.find(&owner);
  if (owned == byOwner_.end()) return;
  const std::vector<std::uint64_t> ids = owned->second;  // cancel() edits the list
  for (auto id : ids) cancel(id);
}

void RoutineScheduler::resumeDue() {
  std::vector<std::uint64_t> ids;
  ids.reserve(entries_.size());
  for (auto& [id, e] : entries_)
    if (due(e.handle.promise())) ids.push_back(id);
  for (auto id : ids) {
    auto it = entries_.find(id);
    // Re-check: an earlier routine in this pass may have cancelled or finished this one.
    if (it != entries_.end() && due(it->second.handle.promise())) step(id);
  }
}

}  // namespace engine
