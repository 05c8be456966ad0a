#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/net/Network.h"

class ServiceWorker;

// The real network: reachability from the machine's interfaces, and GETs on libcurl run on a
// worker thread of their own. Certificates are always checked, redirects are not followed, and
// every request is bounded: a connect time-out, a total time-out and a cap on the answer's size.
class CurlNetwork final : public Network {
public:
  struct Options {
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 10000;
    // An answer larger than this is cut here and the request fails: the game only ever asks
    // for a short text, so anything bigger is not an answer it could use.
    size_t maxBodyBytes = 4096;
    // Schemes a request may use. The game only speaks https; tests of the request over a
    // loopback server widen this in code, which no setting can reach.
    std::string protocols = "https";
  };

  CurlNetwork();
  explicit CurlNetwork(Options options);
  // Stops a request in progress at once (it fails, and nobody hears of it).
  ~CurlNetwork() override;
  CurlNetwork(const CurlNetwork&) = delete;
  CurlNetwork& operator=(const CurlNetwork&) = delete;

  // True when some interface other than loopback is up and has an address.
  bool IsReachable() const override;
  void Get(const std::string& url, ReplyCallback done) override;
  void Deliver() override;

  // Runs the request on the calling thread; what the worker does for each Get.
  static HttpReply Fetch(const std::string& url, const Options& options, const std::atomic<bool>* stop);

private:
  Options options_;
  std::shared_ptr<std::atomic<bool>> stop_;
  std::unique_ptr<ServiceWorker> worker_;
};
