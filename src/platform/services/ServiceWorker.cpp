#include "platform/services/ServiceWorker.h"

#include <optional>

// thread_ is the last member declared, so the mutex, queues and flags exist before Run uses them.
ServiceWorker::ServiceWorker() : thread_([this] { Run(); }) {}

ServiceWorker::~ServiceWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    jobs_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void ServiceWorker::Post(Job job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

void ServiceWorker::Deliver() {
  // Asked after every frame, nearly always with nothing to hand over.
  {
    std::lock_guard lock(mutex_);
    if (answers_.empty()) return;
  }
  // An answer that delivers again (it waited for the worker, say) gets a queue of its own.
  std::optional<std::deque<std::function<void()>>> own;
  std::deque<std::function<void()>>& ready = inDeliver_ ? own.emplace() : delivering_;
  {
    std::lock_guard lock(mutex_);
    ready.swap(answers_);
  }
  const bool outer = !inDeliver_;
  inDeliver_ = true;
  struct Done {
    std::deque<std::function<void()>>& ready;
    bool outer;
    bool& flag;
    ~Done() {
      ready.clear();
      if (outer) flag = false;
    }
  } done{ready, outer, inDeliver_};
  // Outside the lock: an answer may post the next job.
  for (auto& answer : ready)
    if (answer) answer();
}

void ServiceWorker::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void ServiceWorker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    if (stop_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // The job has left the queue but is not done; without this flag WaitIdle would return too
    // early.
    busy_ = true;
    lock.unlock();
    std::function<void()> answer = job();
    lock.lock();
    busy_ = false;
    if (answer) answers_.push_back(std::move(answer));
    if (jobs_.empty()) idle_.notify_all();
  }
}
