#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <vector>

namespace engine {

RoutineScheduler::~RoutineScheduler() {
  for (auto& e : entries_)
    if (e.handle) e.handle.destroy();
}

RoutineScheduler::Entry* RoutineScheduler::entry(std::uint64_t id) {
  auto it =
      std::lower_bound(entries_.begin(), entries_.end(), id, [](const Entry& e, std::uint64_t v) { return e.id < v; });
  return it != entries_.end() && it->id == id && it->handle ? &*it : nullptr;
}

const RoutineScheduler::Entry* RoutineScheduler::entry(std::uint64_t id) const {
  return const_cast<RoutineScheduler*>(this)->entry(id);
}

RoutineRef RoutineScheduler::start(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.release();
  if (!h) return {};
  const std::uint64_t id = nextId_++;
  h.promise().scheduler = this;
  h.promise().id = id;
  entries_.push_back(Entry{id, h, &owner});
  ++live_;
  byOwner_[&owner].push_back(id);
  step(entries_.size() - 1);
  return {this, id};
}

bool RoutineScheduler::running(std::uint64_t id) const {
  const Entry* e = entry(id);
  return e && !e->handle.promise().finished && !e->handle.promise().cancelled;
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

void RoutineScheduler::step(std::size_t index) {
  // Indexes stay valid while routines run: the vector only grows until compact().
  if (index >= entries_.size() || !entries_[index].handle || entries_[index].executing) return;
  Routine::Handle h = entries_[index].handle;
  auto& p = h.promise();
  p.wait = WaitKind::None;
  entries_[index].executing = true;
  h.resume();
  Entry* e = &entries_[index];
  e->executing = false;
  if (p.error) {
    auto err = p.error;
    p.error = nullptr;
    try {
      std::rethrow_exception(err);
    } catch (const std::exception& ex) {
      report_(*e->owner, ex.what());
    } catch (...) {
      report_(*e->owner, "unknown error");
    }
    p.cancelled = true;
  }
  if (p.finished || p.cancelled) finish(*e);
}

void RoutineScheduler::finish(Entry& e) {
  if (!e.handle || e.executing) return;
  e.handle.destroy();
  e.handle = {};
  --live_;
  hasHoles_ = true;
  // The owner's list stays, empty, until cancelAll: a behaviour that starts a routine again and again
  // (a walk to the next point) then allocates nothing for it here.
  auto owned = byOwner_.find(e.owner);
  if (owned != byOwner_.end()) std::erase(owned->second, e.id);
}

void RoutineScheduler::cancel(std::uint64_t id) {
  Entry* e = entry(id);
  if (!e) return;
  e->handle.promise().cancelled = true;
  // A routine that cancels itself runs on to its next wait; the scheduler frees it afterwards.
  if (!e->executing) finish(*e);
}

void RoutineScheduler::cancelAll(Behaviour& owner) {
  auto owned = byOwner_.find(&owner);
  if (owned == byOwner_.end()) return;
  if (!owned->second.empty()) {
    const std::vector<std::uint64_t> ids = owned->second;  // cancel() edits the list
    for (auto id : ids) cancel(id);
  }
  // A routine that cancelled itself is still running and keeps its owner's list until it finishes.
  owned = byOwner_.find(&owner);
  if (owned != byOwner_.end() && owned->second.empty()) byOwner_.erase(owned);
}

void RoutineScheduler::resumeDue() {
  // Routines started during this pass are appended past `n` and wait for the next one.
  for (std::size_t i = 0, n = entries_.size(); i < n; ++i) {
    Entry& e = entries_[i];
    if (e.handle && !e.executing && due(e.handle.promise())) step(i);
  }
  compact();
}

void RoutineScheduler::compact() {
  if (!hasHoles_) return;
  // Not while a routine runs: an outer step still holds its entry's id.
  for (auto& e : entries_)
    if (e.executing) return;
  std::erase_if(entries_, [](const Entry& e) { return !e.handle; });
  hasHoles_ = false;
}

}  // namespace engine
