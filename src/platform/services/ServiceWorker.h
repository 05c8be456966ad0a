#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

// Runs slow service work (files in a synced folder, requests to a server) on a thread of its
// own, one job at a time in the order given, and hands each job's answer back to the frame
// loop, which runs it in Deliver(). Answers never run on the worker thread.
class ServiceWorker {
public:
  // Runs on the worker; returns what to run on the frame loop afterwards (may be empty).
  using Job = std::function<std::function<void()>()>;

  ServiceWorker();
  // Waits for the job in progress (bounded by its own time-outs); jobs not started yet and
  // answers not delivered are dropped, as a closing game would lose them.
  ~ServiceWorker();
  ServiceWorker(const ServiceWorker&) = delete;
  ServiceWorker& operator=(const ServiceWorker&) = delete;

  void Post(Job job);
  // Runs the answers that are ready, on the calling (frame loop) thread.
  void Deliver();
  // Blocks until every job posted so far has run (their answers wait for Deliver). For tests
  // and for tools that have no frame loop; the game never waits.
  void WaitIdle();

private:
  void Run();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> jobs_;
  std::deque<std::function<void()>> answers_;
  // The answers being delivered, swapped with answers_ so that both keep their room: a frame
  // that hands over an answer allocates nothing for it.
  std::deque<std::function<void()>> delivering_;
  bool inDeliver_ = false;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};
