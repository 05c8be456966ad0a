#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/Application.h"
#include "core/GameManager.h"
#include "platform/runtime/Room.h"
#include "persistence/JsonHelper.h"
#include "platform/io/DataDirectory.h"
#include "platform/net/ScriptedNetwork.h"
#include "platform/runtime/Engine.h"
#include "platform/runtime/LogCapture.h"
#include "platform/services/LocalGameServices.h"
#include "platform/services/SavedGameShelf.h"
#include "platform/services/ScriptedShell.h"
#include "platform/services/WebDavCloudStorage.h"
#include "platform/store/PreferenceStore.h"
#include "platform/time/SimulatedClock.h"
#include "support/ScriptRun.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLighttpd = "/usr/sbin/lighttpd";

// A listening socket on a free loopback port. Connections wait in its queue until someone
// accepts them, so a server handed this socket needs no time to come up.
struct Listener {
  int fd = -1;
  int port = 0;
  Listener() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 64) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return;
    port = ntohs(a.sin_port);
  }
  ~Listener() {
    if (fd >= 0) ::close(fd);
  }
  std::string Url(const std::string& path = "/saves/") const { return "http://127.0.0.1:" + std::to_string(port) + path; }
};

// lighttpd with mod_webdav behind basic authentication, on the listener's socket (handed over
// as systemd would), serving a folder of the test's own. Started by the test, ended by it.
class WebDavServer {
public:
  WebDavServer(const fs::path& dir) : dir_(dir) {
    fs::create_directories(dir / "www");
    std::ofstream(dir / "users") << "player:secret\n";
    std::ofstream conf(dir / "lighttpd.conf");
    conf << "server.document-root = \"" << (dir / "www").string() << "\"\n"
         << "server.bind = \"127.0.0.1\"\n"
         << "server.port = " << listener_.port << "\n"
         << "server.systemd-socket-activation = \"enable\"\n"
         << "server.errorlog = \"" << (dir / "error.log").string() << "\"\n"
         << "server.modules = (\"mod_auth\", \"mod_authn_file\", \"mod_webdav\")\n"
         << "webdav.activate = \"enable\"\n"
         << "webdav.is-readonly = \"disable\"\n"
         << "auth.backend = \"plain\"\n"
         << "auth.backend.plain.userfile = \"" << (dir / "users").string() << "\"\n"
         << "auth.require = ( \"/\" => ( \"method\" => \"basic\", \"realm\" => \"saves\", \"require\" => \"valid-user\" ) )\n";
    conf.close();
    Spawn();
  }
  ~WebDavServer() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      int status = 0;
      ::waitpid(pid_, &status, 0);
    }
  }
  bool Running() const { return pid_ > 0; }
  std::string Url(const std::string& path = "/saves/") const { return listener_.Url(path); }
  std::string ErrorLog() const {
    std::ifstream in(dir_ / "error.log");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

private:
  void Spawn() {
    // Everything the child needs is made before the fork: after it, only calls that are safe
    // in a child of a threaded process.
    const std::string conf = (dir_ / "lighttpd.conf").string();
    std::vector<std::string> env = {"LISTEN_FDS=1", "LISTEN_PID=0000000000", "PATH=/usr/sbin:/usr/bin:/bin"};
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    char* pidSlot = env[1].data() + std::strlen("LISTEN_PID=");
    const char* argv[] = {kLighttpd, "-D", "-f", conf.c_str(), nullptr};
    const int listenFd = listener_.fd;
    pid_ = ::fork();
    if (pid_ == 0) {
      if (::dup2(listenFd, 3) < 0) ::_exit(127);
      // Our own pid, written into the slot, as socket activation checks it.
      char digits[16];
      int n = 0;
      for (pid_t p = ::getpid(); p > 0 && n < 16; p /= 10) digits[n++] = static_cast<char>('0' + p % 10);
      for (int i = 0; i < n; ++i) pidSlot[i] = digits[n - 1 - i];
      pidSlot[n] = '\0';
      ::execve(kLighttpd, const_cast<char* const*>(argv), envp.data());
      ::_exit(127);
    }
  }
  fs::path dir_;
  Listener listener_;
  pid_t pid_ = -1;
};

class WebDav : public ::testing::Test {
protected:
  void SetUp() override {
    if (!fs::exists(kLighttpd)) GTEST_SKIP() << "lighttpd is not installed (scripts/install-deps installs it with mod_webdav)";
    if (!fs::exists("/usr/lib/lighttpd/mod_webdav.so"))
      GTEST_SKIP() << "lighttpd's mod_webdav is not installed (package lighttpd-mod-webdav)";
    server_ = std::make_unique<WebDavServer>(dir_ / "server");
    ASSERT_TRUE(server_->Running());
    std::ofstream(dir_ / "netrc") << "machine 127.0.0.1 login player password secret\n";
  }
  std::unique_ptr<WebDavCloudStorage> Storage(const std::string& netrc = "netrc") {
    WebDavCloudStorage::Options o;
    o.url = server_->Url();
    o.netrcFile = (dir_ / netrc).string();
    o.connectTimeoutMs = 2000;
    o.totalTimeoutMs = 5000;
    std::string error;
    auto s = WebDavCloudStorage::Create(o, error);
    EXPECT_TRUE(s) << error;
    return s;
  }
  static std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

  TempDir dir_{"webdav"};
  std::unique_ptr<WebDavServer> server_;
};

TEST_F(WebDav, UploadsReadsBackResolvesConflictsByPlayedTimeAndDeletes) {
  SavedGameShelf shelf(Storage());
  ASSERT_TRUE(shelf.Check()) << "sign-in makes the collection\n" << server_->ErrorLog();
  SavedGameMetadata first;
  ASSERT_TRUE(shelf.Open("savedata.json", first));
  EXPECT_EQ(first.revision, 0u) << "a new game";
  std::vector<uint8_t> read;
  ASSERT_TRUE(shelf.Read(first, read));
  EXPECT_TRUE(read.empty());

  const std::vector<uint8_t> cover = {0x89, 'P', 'N', 'G', 0, 1, 2, 0xff};
  ASSERT_TRUE(shelf.Commit(first, {"Saved Game at = 2026-12-23 10:00:00", 36000, cover}, Bytes("{\"Items\": [1]}")));
  SavedGameMetadata opened;
  ASSERT_TRUE(shelf.Open("savedata.json", opened));
  EXPECT_EQ(opened.description, "Saved Game at = 2026-12-23 10:00:00");
  EXPECT_EQ(opened.playedSeconds, 36000);
  ASSERT_TRUE(shelf.Read(opened, read));
  EXPECT_EQ(read, Bytes("{\"Items\": [1]}"));
  EXPECT_EQ(shelf.Cover("savedata.json"), cover) << "binary bytes come back whole";

  // Two devices open the same version; the one that played longer wins whichever commits last.
  SavedGameShelf other(Storage());
  SavedGameMetadata mine, theirs;
  ASSERT_TRUE(shelf.Open("savedata.json", mine));
  ASSERT_TRUE(other.Open("savedata.json", theirs));
  ASSERT_TRUE(other.Commit(theirs, {"theirs", 50000, {}}, Bytes("theirs, played longer")));
  EXPECT_FALSE(shelf.Commit(mine, {"mine", 40000, {}}, Bytes("mine, played less"))) << "a conflict it loses";
  ASSERT_TRUE(shelf.Open("savedata.json", opened));
  ASSERT_TRUE(shelf.Read(opened, read));
  EXPECT_EQ(read, Bytes("theirs, played longer"));
  EXPECT_TRUE(shelf.Cover("savedata.json").empty()) << "the winner had no cover";
  // Against a shorter one the conflict goes the other way.
  ASSERT_TRUE(shelf.Open("savedata.json", mine));
  ASSERT_TRUE(other.Open("savedata.json", theirs));
  ASSERT_TRUE(other.Commit(theirs, {"theirs", 1000, {}}, Bytes("theirs, early in the day")));
  EXPECT_TRUE(shelf.Commit(mine, {"mine", 60000, {}}, Bytes("mine, late in the day")));
  ASSERT_TRUE(shelf.Open("savedata.json", opened));
  ASSERT_TRUE(shelf.Read(opened, read));
  EXPECT_EQ(read, Bytes("mine, late in the day"));
  // Without a conflict the newer commit always goes in, whatever its played time.
  ASSERT_TRUE(shelf.Commit(opened, {"after midnight", 60, {}}, Bytes("next morning")));
  ASSERT_TRUE(shelf.Open("savedata.json", opened));
  ASSERT_TRUE(shelf.Read(opened, read));
  EXPECT_EQ(read, Bytes("next morning"));

  std::vector<SavedGameMetadata> games;
  ASSERT_TRUE(shelf.List(games));
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].name, "savedata.json");

  ASSERT_TRUE(shelf.Delete(opened));
  ASSERT_TRUE(shelf.Open("savedata.json", opened));
  EXPECT_EQ(opened.revision, 0u);
  ASSERT_TRUE(shelf.Read(opened, read));
  EXPECT_TRUE(read.empty()) << "gone from the server";
  EXPECT_FALSE(fs::exists(dir_ / "server" / "www" / "saves" / "savedata.json"));
}

// The password is taken from the netrc file only, and never reaches the log.
TEST_F(WebDav, WrongCredentialsFailSignInWithoutShowingThem) {
  std::ofstream(dir_ / "wrong-netrc") << "machine 127.0.0.1 login player password hunter2\n";
  LogCapture log;
  SavedGameShelf shelf(Storage("wrong-netrc"));
  EXPECT_FALSE(shelf.Check());
  EXPECT_NE(log.Text().find("401"), std::string::npos) << log.Text();
  EXPECT_EQ(log.Text().find("hunter2"), std::string::npos) << log.Text();
  EXPECT_EQ(log.Text().find("player"), std::string::npos) << log.Text();
}

TEST(WebDavAddress, RefusesAddressesThatWouldLeakOrSkipChecks) {
  const struct {
    const char* url;
    const char* why;
  } cases[] = {
      {"https://player:secret@cloud.example.com/dav/", "credentials in the address"},
      {"https://player@cloud.example.com/dav/", "a user in the address"},
      {"http://cloud.example.com/dav/", "plain http off this machine"},
      {"ftp://cloud.example.com/dav/", "another scheme"},
      {"https://cloud.example.com/dav/?x=1", "a query"},
      {"https:///dav/", "no host"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(WebDavCloudStorage::Create({c.url, "", 1000, 1000}, error)) << c.why;
    EXPECT_FALSE(error.empty()) << c.why;
    EXPECT_EQ(error.find("secret"), std::string::npos) << error;
  }
  std::string error;
  EXPECT_TRUE(WebDavCloudStorage::Create({"https://cloud.example.com/remote.php/dav/files/me/scratch", "", 1000, 1000}, error))
      << error;
  EXPECT_TRUE(WebDavCloudStorage::Create({"http://127.0.0.1:8080/saves/", "", 1000, 1000}, error)) << error;
}

// A server that signs the player in and then answers 500 to everything, or never answers at all.
class BrokenServer {
public:
  enum class Mode { Fails, Hangs };
  explicit BrokenServer(Mode mode) : mode_(mode), thread_([this] { Run(); }) {}
  ~BrokenServer() {
    stop_ = true;
    ::shutdown(listener_.fd, SHUT_RDWR);
    thread_.join();
    for (int fd : held_) ::close(fd);
  }
  std::string Url() const { return listener_.Url(); }

private:
  void Run() {
    for (;;) {
      const int c = ::accept(listener_.fd, nullptr, nullptr);
      if (c < 0 || stop_) {
        if (c >= 0) ::close(c);
        return;
      }
      std::string request;
      char buf[4096];
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = ::read(c, buf, sizeof buf);
        if (n <= 0) break;
        request.append(buf, static_cast<size_t>(n));
      }
      std::string answer;
      if (request.rfind("PROPFIND", 0) == 0) {
        const std::string body = "<?xml version=\"1.0\"?><D:multistatus xmlns:D=\"DAV:\"></D:multistatus>";
        answer = "HTTP/1.1 207 Multi-Status\r\nContent-Type: application/xml\r\nContent-Length: " +
                 std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      } else if (mode_ == Mode::Fails) {
        answer = "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
      } else {
        held_.push_back(c);  // read, never answered
        continue;
      }
      (void)!::write(c, answer.data(), answer.size());
      ::close(c);
    }
  }
  Mode mode_;
  Listener listener_;
  std::atomic<bool> stop_{false};
  std::vector<int> held_;
  std::thread thread_;
};

// A server that fails or hangs after sign-in: the first cloud step (a restore) and a later
// upload end with the loading panel hidden and the player's progress as it was.
TEST(WebDavFailure, AServerThatFailsOrHangsLeavesTheProgressUntouched) {
  for (BrokenServer::Mode mode : {BrokenServer::Mode::Fails, BrokenServer::Mode::Hangs}) {
    SCOPED_TRACE(mode == BrokenServer::Mode::Fails ? "answers 500" : "never answers");
    TempDir dir{mode == BrokenServer::Mode::Fails ? "webdav-500" : "webdav-hang"};
    BrokenServer server(mode);
    {
      DataDirectory files(dir);
      auto store = PreferenceStore::Open(files.PathOf("prefs.db"));
      store->SetInt("KEY_10", 3);
      store->SetInt("_KEY_7", 30);
      store->SetInt("KEY_21", 1);
      ASSERT_TRUE(store->Flush());
    }
    DataDirectory files(dir);
    WebDavCloudStorage::Options o;
    o.url = server.Url();
    o.connectTimeoutMs = 300;
    o.totalTimeoutMs = 300;  // a hang ends here
    std::string error;
    auto storage = WebDavCloudStorage::Create(o, error);
    ASSERT_TRUE(storage) << error;
    LocalGameServices services(files, std::move(storage));
    SimulatedClock clock;
    ScriptedNetwork network;
    ScriptedShell shell;
    LogCapture log;
    Application app(HeadlessOptions(dir), clock, network, shell, 1);
    app.UseGameServices(services);
    app.Start();
    app.GetEngine().AddHook(&services);
    auto settle = [&] {
      for (int round = 0; round < 6; ++round) {
        services.WaitIdle();
        app.RunFrame(1.0 / 60.0);
      }
    };
    settle();
    EXPECT_EQ(app.Prefs().GetInt("FIRSTCLOUD"), 1) << "the first step was taken";
    EXPECT_EQ(app.Prefs().GetInt("KEY_10"), 3);
    EXPECT_EQ(app.Prefs().GetInt("_KEY_7"), 30);
    EXPECT_EQ(app.Prefs().GetInt("KEY_21"), 1);
    EXPECT_FALSE(app.GetEngine().CurrentRoom()->Find("Panel_Loading")->ActiveSelf());
    const std::string before = files.ReadText("savedata.json").value_or("");
    GameManager* gm = GameManager::Instance(*app.GetEngine().CurrentRoom());
    ASSERT_NE(gm, nullptr);
    gm->AddCrystal(5);
    settle();
    EXPECT_EQ(app.Prefs().GetInt("_KEY_7"), 35) << "the gain stays, uploaded or not";
    EXPECT_EQ(app.Prefs().GetInt("KEY_10"), 3);
    EXPECT_NE(files.ReadText("savedata.json").value_or(""), before) << "the snapshot is the new one";
    EXPECT_GE(log.Count("saved games:", LogLevel::Warning), 1) << log.Text();
    app.GetEngine().RemoveHook(&services);
  }
}

}  // namespace
