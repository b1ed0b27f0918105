#include "engine/core/worker_thread.h"

namespace engine {

#ifdef CURBSIDE_NO_THREADS
// Without threads (a browser page without cross-origin isolation) a job runs inside post(); its reply
// still arrives through the main-thread queue at its due time.
WorkerThread::WorkerThread() = default;
WorkerThread::~WorkerThread() = default;

void WorkerThread::post(std::function<void()> job) {
  try {
    job();
  } catch (...) {
  }
}
#else
WorkerThread::WorkerThread() : thread_([this] { run(); }) {}

WorkerThread::~WorkerThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void WorkerThread::post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void WorkerThread::run() {
  for (;;) {
    std::function<void()> job;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
      if (stopping_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    // A job's failure stays on its own thread; the main thread learns of it through the reply or not at all.
    try {
      job();
    } catch (...) {
    }
  }
}
#endif

}  // namespace engine
