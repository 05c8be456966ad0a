#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A tiny server-time endpoint on 127.0.0.1 for tests over real HTTP: GET /ServerTime_AOS.php
// answers with the text it was given, with a 10 MB body, or never (the connection stays open
// and silent until the server is stopped). Any other path gets 404. One connection at a time.
class LoopbackTimeServer {
public:
  enum class Mode { Text, Huge, Hang };
  static constexpr size_t kHugeBytes = 10u * 1024u * 1024u;

  explicit LoopbackTimeServer(Mode mode, std::string text = {}) : mode_(mode), text_(std::move(text)) {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    if (listen_ < 0 || ::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 4) != 0)
      return;
    socklen_t len = sizeof addr;
    ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    if (::pipe2(wake_, O_CLOEXEC) != 0) return;
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackTimeServer() {
    stop_ = true;
    if (wake_[1] >= 0) (void)!::write(wake_[1], "x", 1);
    if (thread_.joinable()) thread_.join();
    for (int fd : {listen_, wake_[0], wake_[1]})
      if (fd >= 0) ::close(fd);
  }
  LoopbackTimeServer(const LoopbackTimeServer&) = delete;
  LoopbackTimeServer& operator=(const LoopbackTimeServer&) = delete;

  bool Running() const { return port_ != 0 && thread_.joinable(); }
  std::string Url(std::string_view path = "/ServerTime_AOS.php") const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }
  // Request lines received so far ("GET /ServerTime_AOS.php HTTP/1.1").
  std::vector<std::string> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

private:
  // Waits until `fd` is ready for `events` or the server is stopped; false when stopped.
  bool WaitFor(int fd, short events) {
    pollfd fds[2] = {{fd, events, 0}, {wake_[0], POLLIN, 0}};
    for (;;) {
      if (::poll(fds, 2, -1) < 0) return false;
      if (fds[1].revents || stop_) return false;
      if (fds[0].revents) return true;
    }
  }

  void Serve() {
    while (!stop_) {
      if (!WaitFor(listen_, POLLIN)) return;
      const int c = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) continue;
      Answer(c);
      ::close(c);
    }
  }

  void Answer(int c) {
    std::string request;
    char buf[1024];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
      if (!WaitFor(c, POLLIN)) return;
      const ssize_t n = ::recv(c, buf, sizeof buf, 0);
      if (n <= 0) return;
      request.append(buf, static_cast<size_t>(n));
    }
    const std::string line = request.substr(0, request.find("\r\n"));
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(line);
    }
    if (line.rfind("GET /ServerTime_AOS.php ", 0) != 0) {
      Send(c, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      return;
    }
    if (mode_ == Mode::Hang) {
      WaitFor(c, POLLIN);  // until stopped, or the client gives up and hangs up
      return;
    }
    const size_t size = mode_ == Mode::Huge ? kHugeBytes : text_.size();
    if (!Send(c, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(size) +
                     "\r\nConnection: close\r\n\r\n"))
      return;
    if (mode_ == Mode::Text) {
      Send(c, text_);
      return;
    }
    const std::string chunk(64 * 1024, '7');
    for (size_t sent = 0; sent < size; sent += chunk.size())
      if (!Send(c, chunk)) return;  // the client hung up at its cap
  }

  bool Send(int c, std::string_view data) {
    while (!data.empty()) {
      if (!WaitFor(c, POLLOUT)) return false;
      const ssize_t n = ::send(c, data.data(), data.size(), MSG_NOSIGNAL);
      if (n <= 0) return false;
      data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
  }

  Mode mode_;
  std::string text_;
  int listen_ = -1;
  int wake_[2] = {-1, -1};
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  std::thread thread_;
};
