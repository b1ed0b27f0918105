#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

// One background thread that runs jobs in the order they were given. Jobs must not touch the world:
// they hand their results back through a MainThreadQueue delivery. Destroying the worker drops the
// jobs not yet begun and waits for the running one.
class WorkerThread {
 public:
  WorkerThread();
  ~WorkerThread();
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  void post(std::function<void()> job);

 private:
#ifndef CURBSIDE_NO_THREADS
  void run();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  bool stopping_ = false;
  std::thread thread_;
#endif
};

}  // namespace engine
