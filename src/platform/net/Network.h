#pragma once

#include <functional>
#include <string>

#include "platform/runtime/FrameHook.h"

// What one HTTP GET brought back. `body` is whatever arrived, also when the request failed
// half-way (a cut connection, a time-out, an answer too large), as the game reads it either way.
struct HttpReply {
  bool ok = false;     // the whole answer arrived
  long status = 0;     // the HTTP status, 0 when none came
  std::string body;
  std::string error;   // why it failed, for the log; empty when ok
};

// Whether the device can reach the internet, and one HTTP GET. Replies reach the game on the
// frame loop, between two of its operations (OnSettled), never on another thread and never
// from inside Get, so a slow or hanging server never holds a frame.
class Network : public FrameHook {
public:
  using ReplyCallback = std::function<void(const HttpReply&)>;
  ~Network() override = default;
  virtual bool IsReachable() const = 0;
  // Starts a GET of `url`; `done` runs once on the frame loop when the request ends.
  virtual void Get(const std::string& url, ReplyCallback done) = 0;
  // Runs the callbacks of the requests that have ended.
  virtual void Deliver() = 0;

  void OnSettled() override { Deliver(); }
};
