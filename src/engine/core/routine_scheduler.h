#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/game_time.h"
#include "engine/core/routine.h"

namespace engine {

// Owns every started routine, resumes the due ones once per frame, and cancels them with their owner.
class RoutineScheduler {
 public:
  using ErrorReporter = std::function<void(Behaviour&, const std::string& what)>;

  RoutineScheduler(const GameTime& time, ErrorReporter report) : time_(time), report_(std::move(report)) {}
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the first step at once, inside this call.
  RoutineRef start(Behaviour& owner, Routine routine);
  void cancel(std::uint64_t id);
  void cancelAll(Behaviour& owner);
  // Resumes every routine whose wait is over; routines started during the pass wait for the next one.
  void resumeDue();
  bool running(std::uint64_t id) const;
  std::size_t count() const { return live_; }
  const GameTime& time() const { return time_; }

 private:
  struct Entry {
    std::uint64_t id;
    Routine::Handle handle;  // null once the routine has ended; the slot is compacted away later
    Behaviour* owner;
    bool executing = false;
  };
  bool due(const Routine::promise_type& p) const;
  Entry* entry(std::uint64_t id);
  const Entry* entry(std::uint64_t id) const;
  void step(std::size_t index);
  void finish(Entry& e);
  void compact();

  const GameTime& time_;
  ErrorReporter report_;
  std::vector<Entry> entries_;  // ordered by id (start order), so resumption order is deterministic
  std::size_t live_ = 0;
  bool hasHoles_ = false;
  std::unordered_map<const Behaviour*, std::vector<std::uint64_t>> byOwner_;
  std::uint64_t nextId_ = 1;
};

}  // namespace engine
