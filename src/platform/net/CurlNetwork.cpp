/*
 * Runs HTTP GETs through libcurl on a worker and tells whether the machine has a usable interface.
 * Get posts a job that calls Fetch and wraps the reply and its callback in a closure, left for
 * Deliver. Every request watches one shared stop flag; the destructor raises it before joining, so
 * a transfer in progress is cut short.
 */
#include "platform/net/CurlNetwork.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <utility>

#include "platform/services/ServiceWorker.h"

namespace {
struct Download {
  std::string body;
  size_t cap = 0;
  bool tooLarge = false;
};

// libcurl takes a return value other than the bytes offered as a write error and ends the
// transfer. With a cap of 4096 and 4000 bytes held, a piece of 200 adds 96 and stops it; a body of
// exactly 4096 passes.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* d = static_cast<Download*>(user);
  const size_t n = size * count;
  const size_t room = d->cap > d->body.size() ? d->cap - d->body.size() : 0;
  if (n > room) {
    // Keep what fits, then stop the transfer: the rest is never read.
    d->body.append(data, room);
    d->tooLarge = true;
    return 0;
  }
  d->body.append(data, n);
  return n;
}

// A non-zero return makes libcurl abort the transfer; with a null flag the request cannot be
// cancelled.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* stop = static_cast<const std::atomic<bool>*>(user);
  return stop && stop->load() ? 1 : 0;
}
}  // namespace

CurlNetwork::CurlNetwork() : CurlNetwork(Options{}) {}

CurlNetwork::CurlNetwork(Options options)
    : options_(std::move(options)),
      stop_(std::make_shared<std::atomic<bool>>(false)),
      worker_(std::make_unique<ServiceWorker>()) {}

CurlNetwork::~CurlNetwork() {
  stop_->store(true);
  worker_.reset();  // joins the worker, which the stop flag has already let go
}

bool CurlNetwork::IsReachable() const {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool reachable = false;
  for (const ifaddrs* a = list; a && !reachable; a = a->ifa_next) {
    if (!a->ifa_addr) continue;
    const int family = a->ifa_addr->sa_family;
    if (family != AF_INET && family != AF_INET6) continue;
    const unsigned flags = a->ifa_flags;
    reachable = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return reachable;
}

void CurlNetwork::Get(const std::string& url, ReplyCallback done) {
  // The job holds copies and a share of the stop flag, so it uses nothing of this object; mutable
  // lets it move `done` out.
  worker_->Post([url, options = options_, stop = stop_, done = std::move(done)]() mutable -> std::function<void()> {
    HttpReply reply = Fetch(url, options, stop.get());
    return [done = std::move(done), reply = std::move(reply)] {
      if (done) done(reply);
    };
  });
}

void CurlNetwork::Deliver() { worker_->Deliver(); }

HttpReply CurlNetwork::Fetch(const std::string& url, const Options& options, const std::atomic<bool>* stop) {
  HttpReply reply;
  if (url.empty()) {
    reply.error = "no server is set";
    return reply;
  }
  // curl_easy_init sets libcurl up on first use; since 7.84 that is safe from any thread.
  CURL* curl = curl_easy_init();
  if (!curl) {
    reply.error = "libcurl could not start a request";
    return reply;
  }
  Download download;
  download.cap = options.maxBodyBytes;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, options.protocols.c_str());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.totalTimeoutMs);
  // Keeps libcurl from using signals for time-outs, which do not suit a multi-threaded program.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
  // libcurl calls Progress only while this is 0.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(stop));
  const CURLcode rc = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
  curl_easy_cleanup(curl);
  reply.body = std::move(download.body);
  // Tested before rc, because Collect's stop also shows up there as a plain write error.
  if (download.tooLarge)
    reply.error = "the answer is larger than " + std::to_string(options.maxBodyBytes) + " bytes";
  else if (rc != CURLE_OK)
    reply.error = curl_easy_strerror(rc);
  // A complete 404 or an unfollowed redirect is ok too; only `status` tells them apart.
  reply.ok = reply.error.empty();
  return reply;
}
