/*
 * Keeps files on a WebDAV server through libcurl. Create checks the address and ends it with a
 * slash; from then on a file's address is that address plus its plain name. Check, Get, Put,
 * Remove and List all go through Request, which runs one blocking transfer and tells a transfer
 * that broke down (failed) from an HTTP answer, whose status code the caller judges. Collect, Feed
 * and Rewind are callbacks libcurl runs during that transfer, on a Download and an Upload that
 * live on Request's stack.
 */
#include "platform/services/WebDavCloudStorage.h"

#include <curl/curl.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/runtime/Log.h"

namespace {

// `body` points to the string in Request's Result and is not owned. tooLarge lets Request log the
// real reason, since libcurl reports just a write error.
struct Download {
  std::string* body;
  bool tooLarge = false;
};

// libcurl may call this many times for one answer. The size is checked before appending, so the
// body stays within kMaxFileBytes; taking fewer bytes than offered makes the transfer fail.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* d = static_cast<Download*>(user);
  const size_t n = size * count;
  if (d->body->size() + n > CloudStorage::kMaxFileBytes) {
    d->tooLarge = true;
    return 0;  // stops the transfer
  }
  d->body->append(data, n);
  return n;
}

// `all` is the whole body, `rest` the part not sent yet. Both are views, so the caller's bytes
// must stay alive until the transfer is over.
struct Upload {
  std::string_view all;
  std::string_view rest;
};

// curl rewinds the body when it must send it again (after the server asked for credentials).
int Rewind(void* user, curl_off_t offset, int origin) {
  auto* u = static_cast<Upload*>(user);
  if (origin != SEEK_SET || offset < 0 || static_cast<size_t>(offset) > u->all.size()) return CURL_SEEKFUNC_FAIL;
  u->rest = u->all.substr(static_cast<size_t>(offset));
  return CURL_SEEKFUNC_OK;
}

// Hands over the next piece and shortens `rest` by it: with 10 bytes left and room for 4, the
// calls give 4, 4, 2 and then 0, which means the end of the body.
size_t Feed(char* buffer, size_t size, size_t count, void* user) {
  auto* u = static_cast<Upload*>(user);
  const size_t n = std::min(size * count, u->rest.size());
  std::memcpy(buffer, u->rest.data(), n);
  u->rest.remove_prefix(n);
  return n;
}

// The host part of an http(s) address: after "://", up to the first '/', without a port.
std::string HostOf(std::string_view url) {
  const size_t start = url.find("://") + 3;
  std::string_view rest = url.substr(start);
  rest = rest.substr(0, rest.find('/'));
  // An IPv6 host has colons of its own, so it is cut after the ']': "[::1]:8080" gives "[::1]".
  if (!rest.empty() && rest.front() == '[') return std::string(rest.substr(0, rest.find(']') + 1));
  return std::string(rest.substr(0, rest.find(':')));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An escape needs two valid hex digits; otherwise the '%' is kept as it stands. "a%20b" gives "a
// b", and "50%" stays "50%".
std::string PercentDecoded(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
        continue;
      }
    }
    out.push_back(s[i]);
  }
  return out;
}

}  // namespace

std::unique_ptr<WebDavCloudStorage> WebDavCloudStorage::Create(Options options, std::string& error) {
  std::string& url = options.url;
  const bool https = url.rfind("https://", 0) == 0;
  const bool http = url.rfind("http://", 0) == 0;
  // The comma operator sets `error` first and then returns null; the refusals below work the same
  // way.
  if (!https && !http) return error = "a WebDAV address starts with https://", nullptr;
  const size_t authorityStart = url.find("://") + 3;
  const std::string_view authority = std::string_view(url).substr(authorityStart, url.find('/', authorityStart) - authorityStart);
  if (authority.empty()) return error = "the WebDAV address has no host", nullptr;
  if (authority.find('@') != std::string_view::npos)
    return error = "the WebDAV address must not hold a user or password; put them in ~/.netrc", nullptr;
  // File names are appended to the address, so after a '?' or '#' they would no longer be part of
  // the path. The characters are taken as unsigned, or UTF-8 bytes could compare as negative and
  // be refused as control characters.
  if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f || c == '?' || c == '#'; }))
    return error = "the WebDAV address has blanks, control characters, a query or a fragment", nullptr;
  if (http) {
    const std::string host = HostOf(url);
    if (host != "localhost" && host != "[::1]" && host.rfind("127.", 0) != 0)
      return error = "plain http is only for a server on this machine; use https://", nullptr;
  }
  // Without the slash, "/dav" and "slot1" would join to "/davslot1". `url` refers into `options`,
  // so the move below carries the change along.
  if (url.back() != '/') url.push_back('/');
  return std::unique_ptr<WebDavCloudStorage>(new WebDavCloudStorage(std::move(options)));
}

// PUT streams `upload` through Feed, GET is what libcurl does by default, and other methods are
// sent by name, with `upload` as an XML body when withBody is set. `depth` is a whole header line
// or null.
WebDavCloudStorage::Result WebDavCloudStorage::Request(const char* method, const std::string& url, std::string_view upload,
                                                       bool withBody, const char* depth) const {
  Result r;
  // curl_easy_init sets libcurl up on first use; since 7.84 that is safe from any thread.
  CURL* curl = curl_easy_init();
  if (!curl) return r;
  Download download{&r.body};
  Upload up{upload, upload};
  curl_slist* headers = nullptr;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect is not followed: its 3xx code goes back to the caller, and none of the callers
  // takes it for success.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Create refuses credentials in the address, so they come from a netrc file: options_.netrcFile
  // when it is set, otherwise the one libcurl finds by default.
  curl_easy_setopt(curl, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
  if (!options_.netrcFile.empty()) curl_easy_setopt(curl, CURLOPT_NETRC_FILE, options_.netrcFile.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC | CURLAUTH_DIGEST));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
  // Keeps libcurl from using signals for its time-outs, which is needed when requests run on a
  // thread other than the main one.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
  if (std::strcmp(method, "PUT") == 0) {
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, Feed);
    curl_easy_setopt(curl, CURLOPT_READDATA, &up);
    curl_easy_setopt(curl, CURLOPT_SEEKFUNCTION, Rewind);
    curl_easy_setopt(curl, CURLOPT_SEEKDATA, &up);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(upload.size()));
    // A header without a value is left out of the request; libcurl might otherwise send "Expect:
    // 100-continue" and wait for the server's go-ahead before the body.
    headers = curl_slist_append(headers, "Expect:");
    headers = curl_slist_append(headers, "Content-Type: application/octet-stream");
  } else if (std::strcmp(method, "GET") != 0) {
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
    if (withBody) {
      // libcurl does not copy these bytes, so they must outlive the transfer, as the static kAsk
      // texts do. This option alone would make a POST; the custom method above replaces that word.
      curl_easy_setopt(curl, CURLOPT_POSTFIELDS, upload.data());
      curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(upload.size()));
      headers = curl_slist_append(headers, "Content-Type: application/xml; charset=utf-8");
    }
  }
  if (depth) headers = curl_slist_append(headers, depth);
  if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

  const CURLcode rc = curl_easy_perform(curl);
  // The code must be read before the cleanup ends the handle, and the header list may be freed
  // only after the transfer that uses it.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.code);
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  // The address has no credentials in it (Create refuses them), so it may be logged as it is.
  if (rc != CURLE_OK) {
    Log::Printf(LogLevel::Warning, "saved games: %s %s failed: %s", method, url.c_str(),
                download.tooLarge ? "the answer is larger than a saved game can be" : curl_easy_strerror(rc));
    // A transfer can break after its status arrived, which would leave a 200 here beside a body
    // cut short.
    r.code = 0;
    return r;
  }
  // Reached for every complete answer, a 404 or 500 included; what the code means is up to the
  // caller.
  r.failed = false;
  return r;
}

CloudStorage::Status WebDavCloudStorage::Check() {
  static constexpr std::string_view kAsk =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><propfind xmlns=\"DAV:\"><prop><resourcetype/></prop></propfind>";
  // "Depth: 0" asks about the collection itself and not the files in it.
  Result r = Request("PROPFIND", options_.url, kAsk, true, "Depth: 0");
  if (r.failed) return Status::Failed;
  if (r.code == 207) return Status::Ok;
  if (r.code == 404) {
    // A first sign-in against an empty account: the collection is made.
    Result made = Request("MKCOL", options_.url, {}, false, nullptr);
    // 201 means it was made now. 405 means the address is already taken, as when another device
    // made the collection between the two requests.
    if (!made.failed && (made.code == 201 || made.code == 405)) return Status::Ok;
    Log::Printf(LogLevel::Warning, "saved games: could not make the collection %s (HTTP %ld)", options_.url.c_str(), made.code);
    return Status::Failed;
  }
  Log::Printf(LogLevel::Warning, "saved games: %s answered HTTP %ld to sign-in", options_.url.c_str(), r.code);
  return Status::Failed;
}

CloudStorage::Reply WebDavCloudStorage::Get(std::string_view name) {
  if (!IsPlainName(name)) return {};
  Result r = Request("GET", options_.url + std::string(name), {}, false, nullptr);
  if (r.failed) return {};
  if (r.code == 200) return {Status::Ok, std::move(r.body)};
  // Kept apart from a failure, because SavedGameShelf opens a missing game as a new one but gives
  // up when the place cannot be read.
  if (r.code == 404) return {Status::Missing, {}};
  Log::Printf(LogLevel::Warning, "saved games: GET %s%s answered HTTP %ld", options_.url.c_str(), std::string(name).c_str(), r.code);
  return {};
}

CloudStorage::Status WebDavCloudStorage::Put(std::string_view name, std::string_view bytes) {
  if (!IsPlainName(name)) return Status::Failed;
  Result r = Request("PUT", options_.url + std::string(name), bytes, false, nullptr);
  if (r.failed) return Status::Failed;
  // 201 answers a new file, 200 or 204 one that was replaced.
  if (r.code == 200 || r.code == 201 || r.code == 204) return Status::Ok;
  Log::Printf(LogLevel::Warning, "saved games: PUT %s%s answered HTTP %ld", options_.url.c_str(), std::string(name).c_str(), r.code);
  return Status::Failed;
}

CloudStorage::Status WebDavCloudStorage::Remove(std::string_view name) {
  if (!IsPlainName(name)) return Status::Failed;
  Result r = Request("DELETE", options_.url + std::string(name), {}, false, nullptr);
  if (r.failed) return Status::Failed;
  // A file that is already gone counts as removed: SavedGameShelf removes the cover at a commit
  // without one, whether or not there was any.
  if (r.code == 200 || r.code == 204 || r.code == 404) return Status::Ok;
  Log::Printf(LogLevel::Warning, "saved games: DELETE %s%s answered HTTP %ld", options_.url.c_str(), std::string(name).c_str(), r.code);
  return Status::Failed;
}

// Asks for the collection and its direct members, then takes a name from the href elements of the
// answer. The child pushed last is visited first, so names come in the reverse of the document's
// order.
CloudStorage::Status WebDavCloudStorage::List(std::vector<std::string>& names) {
  names.clear();
  static constexpr std::string_view kAsk =
      "<?xml version=\"1.0\" encoding=\"utf-8\"?><propfind xmlns=\"DAV:\"><prop><resourcetype/></prop></propfind>";
  Result r = Request("PROPFIND", options_.url, kAsk, true, "Depth: 1");
  if (r.failed || r.code != 207) return Status::Failed;
  pugi::xml_document doc;
  if (!doc.load_buffer(r.body.data(), r.body.size())) return Status::Failed;
  // Element names carry whatever prefix the server gave the DAV: namespace.
  auto local = [](const char* n) {
    // "D:href" and "href" both give "href".
    const char* colon = std::strrchr(n, ':');
    return colon ? colon + 1 : n;
  };
  // An explicit stack: a hostile answer nested deep must not run this walk out of stack.
  std::vector<pugi::xml_node> stack{doc.document_element()};
  while (!stack.empty()) {
    pugi::xml_node node = stack.back();
    stack.pop_back();
    if (std::strcmp(local(node.name()), "href") == 0) {
      std::string href = PercentDecoded(node.child_value());
      while (!href.empty() && href.back() == '/') href.pop_back();
      // The href may be a full address or just a path, so only its last segment counts:
      // "/dav/slot1.meta.json" gives "slot1.meta.json". Without any slash, npos + 1 wraps to 0 and
      // the whole text is the name.
      const std::string name = href.substr(href.find_last_of('/') + 1);
      if (IsPlainName(name)) names.push_back(name);
      continue;
    }
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
      if (child.type() == pugi::node_element && stack.size() < 100000) stack.push_back(child);
  }
  return Status::Ok;
}
