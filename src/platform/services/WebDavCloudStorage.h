#pragma once

#include <memory>
#include <string>

#include "platform/services/CloudStorage.h"

// Saved games in a WebDAV collection (a self-hosted file cloud, say), over libcurl: GET, PUT,
// DELETE, PROPFIND, and MKCOL for a collection that is not there yet.
//
// Credentials come from ~/.netrc, as curl reads them, and only from there: an address that
// carries a user or password is refused, and nothing the game writes or logs ever holds one.
// Certificates are always checked. Plain http is taken only for a server on this machine
// (loopback), where nothing crosses a network; redirects are not followed, so a password never
// travels to a second host.
class WebDavCloudStorage final : public CloudStorage {
public:
  struct Options {
    std::string url;          // the collection, "https://host/remote.php/dav/files/me/scratch/"
    std::string netrcFile;    // empty: curl's own ~/.netrc
    long connectTimeoutMs = 5000;
    long totalTimeoutMs = 15000;
  };
  // Null, with the reason in `error`, when the address is not one we may use.
  static std::unique_ptr<WebDavCloudStorage> Create(Options options, std::string& error);

  Status Check() override;
  Reply Get(std::string_view name) override;
  Status Put(std::string_view name, std::string_view bytes) override;
  Status Remove(std::string_view name) override;
  Status List(std::vector<std::string>& names) override;
  std::string Describe() const override { return "the WebDAV collection " + options_.url; }

private:
  explicit WebDavCloudStorage(Options options) : options_(std::move(options)) {}
  struct Result {
    long code = 0;       // the HTTP status; 0 when no answer came
    bool failed = true;  // no usable answer (no connection, time-out, too large)
    std::string body;
  };
  Result Request(const char* method, const std::string& url, std::string_view upload, bool withBody,
                 const char* depth) const;
  Options options_;
};
