#pragma once

// Whether the device can reach the internet. The HTTP request joins it with the features that
// talk to a server.
class Network {
public:
  virtual ~Network() = default;
  virtual bool IsReachable() const = 0;
};
